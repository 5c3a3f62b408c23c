/*
 * Demangles type names through the C++ ABI library and splits qualified names at their outer "::".
 * Namespace and Short both build on Split, so they agree on where a name divides.
 */
#include "platform/stack/TypeName.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Zelvane::Platform {

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it has to be released with free.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    // A name that cannot be demangled is returned as it came.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

} // namespace

std::string TypeName::Of(const std::type_info& type) { return Demangle(type.name()); }

std::string TypeName::Of(std::type_index type) { return Demangle(type.name()); }

std::vector<std::string> TypeName::Split(const std::string& qualifiedName) {
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    for (std::size_t i = 0; i < qualifiedName.size(); ++i) {
        const char c = qualifiedName[i];
        if (c == '<' || c == '(' || c == '[' || c == '{') ++depth;
        if ((c == '>' || c == ')' || c == ']' || c == '}') && depth > 0) --depth;
        // Only separators at depth 0 split: "a::B<x::y>::f" gives "a", "B<x::y>" and "f".
        if (depth == 0 && c == ':' && i + 1 < qualifiedName.size() && qualifiedName[i + 1] == ':') {
            parts.push_back(std::move(current));
            // A moved-from string has no specified content, so it is emptied explicitly.
            current.clear();
            ++i;
            continue;
        }
        current += c;
    }
    // Added even when empty, so the result always has a last part; Short relies on that.
    parts.push_back(std::move(current));
    return parts;
}

std::string TypeName::Namespace(const std::string& qualifiedName) {
    const std::vector<std::string> parts = Split(qualifiedName);
    std::string result;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (i > 0) result += "::";
        result += parts[i];
    }
    return result;
}

std::string TypeName::Short(const std::string& qualifiedName) { return Split(qualifiedName).back(); }

} // namespace Zelvane::Platform
