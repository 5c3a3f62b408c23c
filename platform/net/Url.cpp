/*
 * Judges an address by walking its text from left to right: characters, scheme, authority, port.
 * IsHttpUrl narrows the scheme to http or https and leaves the rest to IsAbsoluteUrl. Neither
 * keeps state or decodes anything, and what follows the authority gets only the character check.
 */
#include "platform/net/Url.h"

#include <cctype>
#include <string>

namespace Zelvane::Platform {

namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// The address is joined with a path as plain text, so one that has no host, or
// holds white space or control characters, is refused.
bool IsAbsoluteUrl(std::string_view url) {
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // As an unsigned char, a byte of 0x80 or more compares above 0x20 even where char is
        // signed, so UTF-8 text passes.
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    const std::size_t colon = url.find(':');
    // The order matters: url[0] is read only after a colon past position 0 has shown that the text
    // is not empty.
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(url[0])) return false;
    for (const char c : url.substr(0, colon)) {
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return false;
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);

    std::string_view port;
    // Brackets shield the colons of an IPv6 host: in "[::1]:80" `close` is 4, `after` is ":80" and
    // `port` is "80".
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) return false;
        port = after.empty() ? after : after.substr(1);
    } else {
        const std::size_t portColon = authority.rfind(':');
        const std::string_view host = authority.substr(0, portColon);
        if (host.empty()) return false;
        if (portColon != std::string_view::npos) port = authority.substr(portColon + 1);
    }
    for (const char c : port) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

bool IsHttpUrl(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (scheme == "http" || scheme == "https") && IsAbsoluteUrl(url);
}

} // namespace Zelvane::Platform
