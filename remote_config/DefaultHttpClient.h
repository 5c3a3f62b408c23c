#pragma once

#include <functional>
#include <utility>

#include "remote_config/IHttpClient.h"

namespace Zelvane::Platform {
class HttpService;
}

namespace Zelvane::RemoteConfig {

// A blocking GET on an engine's HTTP service: the calling thread polls the
// request every millisecond until it is done or the time-out has passed on the
// clock it is given (the system's UTC clock unless told otherwise). A
// network failure or an HTTP error status fails with HttpRequestException
// (the transport's error text, then the body when it is not blank); a time-out
// fails with OperationCanceledException "Timeout". The request is released on
// every path, so a transfer still running at the time-out is abandoned.
class DefaultHttpClient final : public IHttpClient {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit DefaultHttpClient(Platform::HttpService& http, Clock now = std::chrono::system_clock::now)
        : _http(http), _now(std::move(now)) {}
    std::string Get(const std::string& url, std::chrono::milliseconds timeout) override;

private:
    Platform::HttpService& _http;
    Clock _now;
};

} // namespace Zelvane::RemoteConfig
