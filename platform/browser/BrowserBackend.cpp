/*
 * Accepts a URL by its characters and scheme alone, without parsing or resolving the rest.
 */
#include "platform/browser/BrowserBackend.h"

#include <algorithm>
#include <cctype>

namespace Zelvane::Platform {

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    // The length test comes first because std::equal reads prefix.size() characters from text.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

bool BrowserBackend::IsOpenable(const std::string& url) {
    const bool control = std::any_of(url.begin(), url.end(),
                                     [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; });
    if (control) return false;
    return (StartsWithNoCase(url, "http://") && url.size() > 7) ||
           (StartsWithNoCase(url, "https://") && url.size() > 8) ||
           (StartsWithNoCase(url, "mailto:") && url.size() > 7);
}

} // namespace Zelvane::Platform
