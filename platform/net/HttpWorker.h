#pragma once
// The HTTP service's worker: one thread running the service's transfers through
// one multi handle. It only fills transfers in and hands each ended one to the
// callback it was given (on its own thread); it never touches scene state.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

private:
    void Run();
    void Begin(const std::shared_ptr<HttpTransfer>& transfer);
    void Drop(const std::shared_ptr<HttpTransfer>& transfer);
    void Finish(HttpTransfer& transfer, int code);
    void Wake();

    EndedCallback _ended;
    void* _multi = nullptr;
    std::mutex _mutex;
    std::vector<std::shared_ptr<HttpTransfer>> _toStart;
    std::vector<std::shared_ptr<HttpTransfer>> _toAbandon;
    bool _stopping = false;
    std::map<void*, std::shared_ptr<HttpTransfer>> _running; // worker thread only
    std::thread _thread;
};

} // namespace Zelvane::Platform::Detail
