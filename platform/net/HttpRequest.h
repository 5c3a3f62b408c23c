#pragma once
// An HTTP GET whose whole body is received into memory (or, for a download, into
// the file HttpRequestOptions::bodyFile names), made by an engine's HttpService.
// The transfer runs on the service's worker thread; its end reaches the request
// on the main thread, in the task moment of a frame after the one that sent it
// (see HttpService.h), or at once for a caller that blocks on it (Poll). Until
// then the request reads as running. Progress and BytesReceived are live; the
// outcome (Result, ResponseCode, Error, Data) is readable once IsDone is true.
// A request is used on its engine's main thread only.
//
// Only http and https addresses are fetched, redirects included; redirects and
// time-outs are bounded by HttpRequestOptions. A request ends in one of:
//   Success              a reply with a 2xx status
//   ConnectionError      no reply: refused, unreachable, timed out, bad address,
//                        a protocol other than http/https, too many redirects
//   ProtocolError        a reply with any other status; Error is its status line
//   DataProcessingError  a body that could not be taken in (too large, bad encoding)
// Awaiting a request in an async task fails with HttpRequestException unless it
// ended in Success.
//
// The code that made a request releases it (Dispose, or dropping the last
// reference); releasing a request that is not done abandons the transfer, and the
// request then reads as done with a connection error "Request aborted", whatever
// the transfer comes to afterwards. So does a request whose engine has gone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpRequestException.h"
#include "platform/net/HttpRequestOptions.h"
#include "platform/tasks/AsyncOperation.h"

namespace Zelvane::Platform {

class HttpService;

namespace Detail {
struct HttpTransfer;
}

// Observers may keep a weak reference (weak_from_this) without holding a transfer open.
class HttpRequest final : public AsyncOperation, public std::enable_shared_from_this<HttpRequest> {
public:
    ~HttpRequest() override;

    // Hands the transfer to the worker; fails with an invalid-operation error the second time.
    void Send();
    void Dispose();
    // For a caller that blocks the main thread on this request instead of awaiting
    // it: takes the transfer's end in now if the worker has it. True once done.
    bool Poll();

    const std::string& url() const;
    bool IsDone() const override;
    float Progress() const override;
    std::uint64_t BytesReceived() const;

    HttpResult Result() const;
    long ResponseCode() const;
    // The transport's error text; empty on success and while running.
    const std::string& Error() const;
    // The received body (for an error status, its first maxErrorBodyBytes); empty while
    // running, and for a body that went to a file.
    const std::vector<std::uint8_t>& Data() const;
    std::string Text() const;
    std::exception_ptr Failure() const override;

private:
    friend class HttpService;
    HttpRequest(HttpService& service, std::string url, HttpRequestOptions options);
    bool Finished() const;

    HttpService* _service; // null once the engine is gone
    std::shared_ptr<Detail::HttpTransfer> _transfer;
    bool _sent = false;
    bool _aborted = false;
};

} // namespace Zelvane::Platform
