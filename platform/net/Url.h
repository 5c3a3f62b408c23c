#pragma once
// Checks of addresses that come from outside (options, settings) before they are
// joined with paths as plain text.

#include <string_view>

namespace Zelvane::Platform {

// An absolute URL with a host: scheme ":" "//" authority, then an optional path,
// query and fragment, with no white space or control characters.
bool IsAbsoluteUrl(std::string_view url);

// An absolute http or https URL with a host: an address the HTTP layer can fetch.
bool IsHttpUrl(std::string_view url);

} // namespace Zelvane::Platform
