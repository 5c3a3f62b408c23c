#pragma once
// Text operations on paths and addresses, with "/" as the only separator.

#include <string>
#include <string_view>

namespace Zelvane::Platform {

class Path {
public:
    // `first` and `second` with one "/" between them; `second` when it is
    // absolute or `first` is empty.
    static std::string Join(std::string_view first, std::string_view second);
    // The text after the last "/" (all of it when there is none): the file name
    // of a path, the last path segment of an address.
    static std::string LastSegment(std::string_view path);
};

} // namespace Zelvane::Platform
