/*
 * Supplies the printable names of the HTTP results and puts together the message of a failed
 * request.
 */
#include "platform/net/HttpRequestException.h"

#include <algorithm>
#include <cctype>

namespace Zelvane::Platform {

namespace {

// An empty text counts as blank. The unsigned char matters: isspace is undefined for the negative
// values a plain char can hold.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

std::string Message(const std::string& error, const std::string& text) {
    return IsBlank(text) ? error : error + "\n" + text;
}

} // namespace

const char* ToString(HttpResult result) {
    switch (result) {
    case HttpResult::InProgress:
        return "InProgress";
    case HttpResult::Success:
        return "Success";
    case HttpResult::ConnectionError:
        return "ConnectionError";
    case HttpResult::ProtocolError:
        return "ProtocolError";
    case HttpResult::DataProcessingError:
        return "DataProcessingError";
    }
    // Reached only by a value outside the enum.
    return "InProgress";
}

// The base is built before the members, so Message reads both strings before they are moved away.
HttpRequestException::HttpRequestException(HttpResult result, long responseCode, std::string error,
                                           std::string text)
    : Exception(Message(error, text)), _result(result), _responseCode(responseCode), _error(std::move(error)),
      _text(std::move(text)) {}

} // namespace Zelvane::Platform
