#pragma once
// The HTTP layer's worker: one thread running every transfer through one
// multi handle. It only fills transfers in; it never touches scene state.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/HttpTransfer.h"

namespace Zelvane::Platform::Detail {

class HttpWorker {
public:
    // Made, with its thread, on first use; stopped at exit.
    static HttpWorker& Instance();
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Start(std::shared_ptr<HttpTransfer> transfer);
    void Abandon(std::shared_ptr<HttpTransfer> transfer);

private:
    HttpWorker();
    void Run();
    void Begin(const std::shared_ptr<HttpTransfer>& transfer);
    void Drop(const std::shared_ptr<HttpTransfer>& transfer);
    void Finish(HttpTransfer& transfer, int code);
    void Wake();

    void* _multi = nullptr;
    std::mutex _mutex;
    std::vector<std::shared_ptr<HttpTransfer>> _toStart;
    std::vector<std::shared_ptr<HttpTransfer>> _toAbandon;
    bool _stopping = false;
    std::map<void*, std::shared_ptr<HttpTransfer>> _running; // worker thread only
    std::thread _thread;
};

} // namespace Zelvane::Platform::Detail
