#pragma once
// Readable C++ type names and the parts of qualified names ("a::b::C<x::y>").

#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Zelvane::Platform {

class TypeName {
public:
    // The demangled, namespace-qualified name of a type.
    static std::string Of(const std::type_info& type);
    static std::string Of(std::type_index type);

    // The "::"-separated parts of a qualified name; separators inside template
    // arguments, parameter lists or braces do not split.
    static std::vector<std::string> Split(const std::string& qualifiedName);
    // The qualifiers before the last part, joined with "::"; empty when there are none.
    static std::string Namespace(const std::string& qualifiedName);
    // The last part.
    static std::string Short(const std::string& qualifiedName);
};

} // namespace Zelvane::Platform
