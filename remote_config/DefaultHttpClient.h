#pragma once

#include "remote_config/IHttpClient.h"

namespace Zelvane::Platform {
class HttpService;
}

namespace Zelvane::RemoteConfig {

// A blocking GET on an engine's HTTP service: the calling thread polls the
// request every millisecond until it is done or the time-out has passed. A
// network failure or an HTTP error status fails with HttpRequestException
// (the transport's error text, then the body when it is not blank); a time-out
// fails with OperationCanceledException "Timeout". The request is released on
// every path, so a transfer still running at the time-out is abandoned.
class DefaultHttpClient final : public IHttpClient {
public:
    explicit DefaultHttpClient(Platform::HttpService& http) : _http(http) {}
    std::string Get(const std::string& url, std::chrono::milliseconds timeout) override;

private:
    Platform::HttpService& _http;
};

} // namespace Zelvane::RemoteConfig
