/*
 * Works on the text alone: nothing is looked up on disk, and "." or ".." segments stay as they
 * are.
 */
#include "platform/storage/Path.h"

namespace Zelvane::Platform {

std::string Path::Join(std::string_view first, std::string_view second) {
    if (first.empty() || second.starts_with('/')) return std::string(second);
    if (second.empty()) return std::string(first);
    std::string joined(first);
    if (!joined.ends_with('/')) joined += '/';
    joined += second;
    return joined;
}

std::string Path::LastSegment(std::string_view path) {
    // A path that ends in "/" has an empty last segment: "a/b/" gives "".
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace Zelvane::Platform
