#include "remote_config/DefaultHttpClient.h"

#include <memory>
#include <thread>

#include "platform/core/Errors.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpService.h"

namespace Zelvane::RemoteConfig {

std::string DefaultHttpClient::Get(const std::string& url, std::chrono::milliseconds timeout) {
    // The only reference: however Get is left, dropping it releases the request and
    // abandons a transfer that is still running.
    const std::shared_ptr<Platform::HttpRequest> request = _http.Get(url);
    request->Send();

    // The deadline is taken once the request is on its way.
    const auto deadline = _now() + timeout;
    while (!request->Poll()) {
        if (_now() >= deadline) throw Platform::OperationCanceledException("Timeout");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    if (request->Result() != Platform::HttpResult::Success)
        throw Platform::HttpRequestException(request->Result(), request->ResponseCode(), request->Error(),
                                             request->Text());
    return request->Text();
}

} // namespace Zelvane::RemoteConfig
