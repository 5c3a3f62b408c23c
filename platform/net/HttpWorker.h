#pragma once
// The HTTP service's worker: one thread running the service's transfers, on the
// desktop through one libcurl multi handle, in the browser through fetch
// (web/HttpWorker.cpp). It only fills transfers in and hands each ended one to
// the callback it was given (on its own thread); it never touches scene state.

#include <functional>
#include <memory>

#include "platform/net/HttpTransfer.h"

namespace Zelvane::Platform::Detail {

class HttpWorker {
public:
    using EndedCallback = std::function<void(const std::shared_ptr<HttpTransfer>&)>;

    // Starts the thread; `ended` hears of every transfer that ends, on that thread, once its outcome is set.
    explicit HttpWorker(EndedCallback ended);
    // Stops the thread; transfers still running are dropped unreported.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Start(std::shared_ptr<HttpTransfer> transfer);
    void Abandon(std::shared_ptr<HttpTransfer> transfer);

    // What the transport keeps, defined by each (its callbacks reach it by this name).
    struct State;

private:
    std::unique_ptr<State> _state;
};

} // namespace Zelvane::Platform::Detail
