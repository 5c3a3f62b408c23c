#pragma once
// An HTTP GET whose whole body is received into memory (or, for a download, into
// the file HttpRequestOptions::bodyFile names). The transfer runs on
// the HTTP layer's worker thread (one thread for all requests), so a request
// can be polled from the main thread without ticking the engine: IsDone and
// Progress are safe to read from any thread, and the outcome (Result,
// ResponseCode, Error, Data) is readable once IsDone is true.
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
// reference); releasing an unfinished request abandons the transfer, and the
// request then reads as done with a connection error "Request aborted", whatever
// the transfer comes to afterwards.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/net/HttpRequestException.h"
#include "platform/net/HttpRequestOptions.h"
#include "platform/tasks/AsyncOperation.h"

namespace Zelvane::Platform {

namespace Detail {
struct HttpTransfer;
}

// Observers may keep a weak reference (weak_from_this) without holding a transfer open.
class HttpRequest final : public AsyncOperation, public std::enable_shared_from_this<HttpRequest> {
public:
    // Fails with an argument error for an empty address.
    static std::shared_ptr<HttpRequest> Get(std::string url, HttpRequestOptions options = {});
    ~HttpRequest() override;

    // Hands the transfer to the worker; fails with an invalid-operation error the second time.
    void Send();
    void Dispose();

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

    // Raised in Send on the sending thread: observers (the runner's timeline) list requests here.
    static Event<const HttpRequest&>& Sent();
    // Raised when the code that made a sent request lets go of it, on that thread, while
    // its outcome can still be read (IsDone tells whether it ended or is being abandoned).
    static Event<const HttpRequest&>& Released();

private:
    HttpRequest(std::string url, HttpRequestOptions options);
    bool Finished() const;

    std::shared_ptr<Detail::HttpTransfer> _transfer;
    bool _sent = false;
    std::atomic<bool> _aborted = false;
};

} // namespace Zelvane::Platform
