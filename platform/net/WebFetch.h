#pragma once
// A fetch of an address that reports done, an error text and the received
// bytes. http and https addresses go through the HTTP layer; any other address
// names a file of the read-only assets folder: a path inside it, a path
// relative to it, or "file://" followed by either. A path that leads out of the
// assets folder (through "..", or a link) is refused with an error, as is a
// missing file. A file is read at once, so its fetch is done when Start returns.
// Given a body file, the fetch puts what it receives (or the asset file's bytes)
// into that file instead of memory, and Bytes() stays empty.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/HttpRequest.h"
#include "platform/tasks/AsyncOperation.h"

namespace Zelvane::Platform {

class HttpService;

class WebFetch final : public AsyncOperation {
public:
    static std::shared_ptr<WebFetch> Start(HttpService& http, const std::string& address,
                                           const std::string& assetsFolder, const std::string& bodyFile = {});
    // With the engine's HTTP service and the assets folder of its Storage.
    static std::shared_ptr<WebFetch> Start(Engine& engine, const std::string& address,
                                           const std::string& bodyFile = {});

    const std::string& address() const { return _address; }
    bool IsDone() const override;
    float Progress() const override;
    // Empty when the fetch succeeded (and while it runs).
    const std::string& Error() const;
    const std::vector<std::uint8_t>& Bytes() const;
    // An HttpRequestException for a failed HTTP fetch, an IOException for a file.
    std::exception_ptr Failure() const override;

    // Releases the transfer of an unfinished HTTP fetch.
    void Dispose();

private:
    explicit WebFetch(std::string address) : _address(std::move(address)) {}
    void ReadAsset(const std::string& assetsFolder, const std::string& bodyFile);

    std::string _address;
    std::shared_ptr<HttpRequest> _request;
    std::string _error;
    std::vector<std::uint8_t> _bytes;
};

} // namespace Zelvane::Platform
