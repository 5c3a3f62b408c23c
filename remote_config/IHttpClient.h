#pragma once

#include <chrono>
#include <string>

namespace Zelvane::RemoteConfig {

// The transport of the configuration client, exchangeable for tests and tools.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;

    // The body of a GET of url, as text. Fails with OperationCanceledException
    // when no reply has come within timeout; callers tell that failure apart.
    virtual std::string Get(const std::string& url, std::chrono::milliseconds timeout) = 0;
};

} // namespace Zelvane::RemoteConfig
