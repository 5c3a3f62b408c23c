#pragma once
// The HTTP layer's request failure: a connection error, an HTTP error status or
// a data-processing error. The message is the transport's error text and, when
// the body is not blank, a line break and the body.

#include <string>

#include "platform/core/Errors.h"

namespace Zelvane::Platform {

enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

const char* ToString(HttpResult result);

class HttpRequestException : public Exception {
public:
    HttpRequestException(HttpResult result, long responseCode, std::string error, std::string text);
    const char* KindName() const noexcept override { return "HttpRequestException"; }

    HttpResult Result() const noexcept { return _result; }
    // 0 when no reply arrived.
    long ResponseCode() const noexcept { return _responseCode; }
    const std::string& Error() const noexcept { return _error; }
    const std::string& Text() const noexcept { return _text; }

private:
    HttpResult _result;
    long _responseCode;
    std::string _error;
    std::string _text;
};

} // namespace Zelvane::Platform
