#pragma once
// The engine's HTTP layer: the worker thread that runs this engine's transfers,
// and the hand-over of their ends to the main thread.
//
// A transfer that ends on the worker is queued. At the start of each task moment
// (FramePhase::Completions) the engine takes in the ended requests that were sent
// in an earlier frame: each is reported (ended) and from then on reads as done, so
// the tasks awaiting it go on in that same task moment. Until then the app sees
// the request running, however early its reply came (even before the sender's
// co_await): when a task goes on never depends on thread timing.
//
// A runner that wants replies in flight to land before the next frame calls
// WaitForReplies between frames; it reports what came at once and leaves the rest
// to the next task moment. A caller that blocks the main thread on one request
// (the configuration call) takes that request's end itself (HttpRequest::Poll).
//
// The events are raised on the main thread, for observers such as the runner's timeline.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/net/HttpRequestException.h"
#include "platform/net/HttpRequestOptions.h"

namespace Zelvane::Platform {

class HttpRequest;

namespace Detail {
class HttpWorker;
struct HttpTransfer;
} // namespace Detail

// How a transfer ended, as the service reports it.
struct HttpOutcome {
    HttpResult result = HttpResult::InProgress;
    long responseCode = 0;
    std::size_t bytes = 0; // of the body, kept in memory or written to its file
    std::string error;     // empty on success
};

class HttpService : public Service {
public:
    explicit HttpService(Engine& engine);
    ~HttpService() override;

    // A request of this service, not yet sent; fails with an argument error for an empty address.
    std::shared_ptr<HttpRequest> Get(std::string url, HttpRequestOptions options = {});

    // Blocks until no transfer is in flight, `limit` has passed or `giveUp` (asked every
    // few tens of milliseconds, when given) says so, then reports the transfers that ended
    // (they read as done from the next task moment on). True when none is left in flight.
    bool WaitForReplies(std::chrono::duration<double> limit, const std::function<bool()>& giveUp = {});
    // Sent, not released, and not yet ended on the worker.
    std::size_t InFlightCount() const;

    // In Send.
    Event<const HttpRequest&> sent;
    // When the service takes in a transfer's end, just before the app can read it.
    Event<const HttpRequest&, const HttpOutcome&> ended;
    // When the code that made a sent request lets go of it before its end was taken in.
    Event<const HttpRequest&> abandoned;

private:
    friend class HttpRequest;

    // Called by HttpRequest on the main thread.
    void Send(HttpRequest& request);
    void Release(HttpRequest& request);
    bool Poll(HttpRequest& request);
    void Forget(const HttpRequest& request);

    // Worker thread.
    void OnTransferEnded(const std::shared_ptr<Detail::HttpTransfer>& transfer);

    // Reports the transfers ended on the worker; with `sentBefore`, only those sent before that frame.
    void TakeInEnded(long sentBefore);
    void TakeIn(Detail::HttpTransfer& transfer);
    // The task moment's hand-over: requests sent in an earlier frame whose end came read as done.
    void Publish();

    Engine& _engine;
    std::unordered_map<const Detail::HttpTransfer*, HttpRequest*> _requests; // main thread
    std::vector<HttpRequest*> _takenIn; // main thread: reported, done from the next task moment
    std::uint64_t _lastSequence = 0;    // main thread: the order requests were sent in

    mutable std::mutex _mutex;
    std::condition_variable _settled;
    std::size_t _inFlight = 0;                                      // guarded by _mutex
    std::vector<std::shared_ptr<Detail::HttpTransfer>> _endedQueue; // guarded by _mutex, worker to main

    Engine::HookId _publishHook = 0;
    std::unique_ptr<Detail::HttpWorker> _worker; // last: its thread stops first
};

} // namespace Zelvane::Platform
