#pragma once
// Text from outside (scenario words, server replies, pack texts) made safe to print:
// no control character reaches a terminal, and a JSON line stays valid JSON whatever
// bytes the text holds.

#include <string>
#include <string_view>

namespace Zelvane::App {

// Control characters (C0, DEL, C1) as \n, \r, \t, \xHH or \uHHHH, and each byte of an
// ill-formed UTF-8 sequence as \xHH; everything else as it stands.
std::string TerminalText(std::string_view text);

// A JSON string: quotes and backslashes escaped, control characters as \uHHHH (or
// their short forms), an ill-formed UTF-8 sequence as \ufffd.
std::string JsonQuote(std::string_view text);

} // namespace Zelvane::App
