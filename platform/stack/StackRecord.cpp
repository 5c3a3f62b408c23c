/*
 * Finds the name of the type an error was raised with, from its StackRecord if it has one and
 * otherwise from its demangled dynamic type.
 */
#include "platform/stack/StackRecord.h"

#include <string_view>

namespace Zelvane::Platform {

std::string ErrorTypeName(const std::exception& error) {
    if (const auto* record = dynamic_cast<const StackRecord*>(&error)) return record->ErrorTypeName();
    // std::throw_with_nested throws a library type derived from the error's own.
    std::string name = TypeName::Of(typeid(error));
    constexpr std::string_view nestedWrapper = "std::_Nested_exception<";
    while (name.starts_with(nestedWrapper) && name.ends_with('>')) {
        // Cuts the prefix and the closing '>', once per wrapper: "std::_Nested_exception<ns::E>"
        // leaves "ns::E".
        name = name.substr(nestedWrapper.size(), name.size() - nestedWrapper.size() - 1);
        while (!name.empty() && name.back() == ' ') name.pop_back();
    }
    return name;
}

} // namespace Zelvane::Platform
