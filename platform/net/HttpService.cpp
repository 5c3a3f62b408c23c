/*
 * Carries each request from the main thread to the worker and its end back again. Send counts a
 * transfer in flight and starts it, OnTransferEnded queues its end on the worker thread, and
 * TakeInEnded or Poll fetches it on the main thread, where TakeIn reports it. The transfer's stage
 * records how far it has come, and the changes both threads compete for are made under _mutex.
 * Listeners and the giveUp callback run with that lock released, so they can call back into the
 * service.
 */
#include "platform/net/HttpService.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Errors.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/HttpWorker.h"

namespace Zelvane::Platform {

using Detail::HttpStage;
using Detail::HttpTransfer;

namespace {

HttpOutcome OutcomeOf(const HttpTransfer& transfer) {
    // A successful body that went straight to its file counts as received, not as kept.
    const bool inFile = transfer.result == HttpResult::Success && !transfer.options.bodyFile.empty();
    const std::size_t bytes =
        inFile ? static_cast<std::size_t>(transfer.received.load()) : transfer.data.size();
    return {transfer.result, transfer.responseCode, bytes, transfer.error};
}

} // namespace

HttpService::HttpService(Engine& engine)
    : _engine(engine), _publishHook(engine.AddFrameHook(FramePhase::Completions, [this] { Publish(); })),
      _worker(std::make_unique<Detail::HttpWorker>(
          [this](const std::shared_ptr<HttpTransfer>& transfer) { OnTransferEnded(transfer); })) {}

HttpService::~HttpService() {
    // The hook goes first, so no Publish can reach a half-destroyed service. Resetting the worker
    // then joins its thread, after which OnTransferEnded cannot run and the loop below needs no
    // lock.
    _engine.RemoveFrameHook(_publishHook);
    _worker.reset();
    // Requests that outlive the engine read as aborted unless they were done.
    for (const auto& [transfer, request] : _requests) {
        request->_service = nullptr;
        if (!request->Finished()) request->_aborted = true;
    }
}

std::shared_ptr<HttpRequest> HttpService::Get(std::string url, HttpRequestOptions options) {
    if (url.empty()) throw ArgumentException("An HTTP request needs an address", "url");
    auto request = std::shared_ptr<HttpRequest>(new HttpRequest(*this, std::move(url), std::move(options)));
    // The map holds a plain pointer and keeps nothing alive, so the entry has to leave through
    // Forget before the request is gone.
    _requests.emplace(request->_transfer.get(), request.get());
    return request;
}

bool HttpService::WaitForReplies(std::chrono::duration<double> limit, const std::function<bool()>& giveUp) {
    using Clock = std::chrono::steady_clock;
    // giveUp cannot wake the condition variable, so with it each wait is cut to 50 ms. A limit of
    // 120 ms gives waits of about 50, 50 and 20 ms, with giveUp asked after each; without it one
    // wait covers the whole limit.
    constexpr Clock::duration kLook = std::chrono::milliseconds(50);
    bool settled = false;
    {
        std::unique_lock lock(_mutex);
        const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
        for (Clock::duration left = until - Clock::now(); left > Clock::duration::zero();
             left = until - Clock::now()) {
            settled = _settled.wait_for(lock, giveUp ? std::min(left, kLook) : left,
                                        [this] { return _inFlight == 0; });
            if (settled || !giveUp) break;
            lock.unlock();
            const bool stop = giveUp();
            lock.lock();
            if (stop) break;
        }
        // Checked afresh, because a limit of zero skips the loop and a transfer can end while
        // giveUp runs.
        settled = _inFlight == 0;
    }
    // Once, after the wait: the transfers that ended are reported together, in the order they were sent.
    TakeInEnded(_engine.time().frameCount + 1);
    return settled;
}

std::size_t HttpService::InFlightCount() const {
    std::lock_guard lock(_mutex);
    return _inFlight;
}

void HttpService::Send(HttpRequest& request) {
    HttpTransfer& transfer = *request._transfer;
    transfer.sequence = ++_lastSequence;
    transfer.sentFrame = _engine.time().frameCount;
    {
        std::lock_guard lock(_mutex);
        // Stage and count are set before the worker starts, as OnTransferEnded ignores a transfer
        // that is not InFlight and takes one off the count.
        transfer.stage = HttpStage::InFlight;
        ++_inFlight;
    }
    // On its way before anyone hears of it, so a failing listener leaves nothing counted in flight for ever.
    _worker->Start(request._transfer);
    sent.Raise(request);
}

void HttpService::Release(HttpRequest& request) {
    HttpTransfer& transfer = *request._transfer;
    HttpStage was;
    {
        std::lock_guard lock(_mutex);
        // The stage read under the lock settles the race with the worker: either the end is
        // already queued and is taken out here, or OnTransferEnded later finds Abandoned and
        // leaves the count alone.
        was = transfer.stage;
        if (was == HttpStage::InFlight) {
            --_inFlight;
            _settled.notify_all();
        } else if (was == HttpStage::Ended) {
            std::erase(_endedQueue, request._transfer);
        }
        transfer.stage = HttpStage::Abandoned;
    }
    if (was == HttpStage::InFlight) _worker->Abandon(request._transfer);
    if (was == HttpStage::TakenIn) std::erase(_takenIn, &request);
    // A request whose end was reported is not reported again.
    if (was == HttpStage::InFlight || was == HttpStage::Ended) abandoned.Raise(request);
}

bool HttpService::Poll(HttpRequest& request) {
    HttpTransfer& transfer = *request._transfer;
    bool ended = false;
    {
        std::lock_guard lock(_mutex);
        if (transfer.stage == HttpStage::Ended) {
            std::erase(_endedQueue, request._transfer);
            ended = true;
        }
    }
    if (ended) TakeIn(transfer);
    // Also reached by a request that WaitForReplies took in earlier. The blocking caller gets Done
    // at once instead of at the next Publish.
    if (transfer.stage == HttpStage::TakenIn) {
        std::erase(_takenIn, &request);
        transfer.stage = HttpStage::Done;
    }
    return transfer.stage == HttpStage::Done;
}

void HttpService::Forget(const HttpRequest& request) { _requests.erase(request._transfer.get()); }

void HttpService::OnTransferEnded(const std::shared_ptr<HttpTransfer>& transfer) {
    std::lock_guard lock(_mutex);
    if (transfer->stage != HttpStage::InFlight) return; // abandoned meanwhile
    transfer->stage = HttpStage::Ended;
    _endedQueue.push_back(transfer);
    --_inFlight;
    _settled.notify_all();
}

void HttpService::TakeInEnded(long sentBefore) {
    std::vector<std::shared_ptr<HttpTransfer>> ending;
    {
        std::lock_guard lock(_mutex);
        // At frame 7, Publish passes 7 and takes requests sent up to frame 6, while WaitForReplies
        // passes 8 and takes those of frame 7 too. The others stay queued.
        const auto early =
            std::stable_partition(_endedQueue.begin(), _endedQueue.end(),
                                  [&](const auto& transfer) { return transfer->sentFrame < sentBefore; });
        ending.assign(_endedQueue.begin(), early);
        _endedQueue.erase(_endedQueue.begin(), early);
    }
    // In the order they were sent, whichever reply came first.
    std::sort(ending.begin(), ending.end(),
              [](const auto& a, const auto& b) { return a->sequence < b->sequence; });
    for (const auto& transfer : ending) TakeIn(*transfer);
}

void HttpService::TakeIn(HttpTransfer& transfer) {
    HttpRequest* request = _requests.at(&transfer);
    transfer.stage = HttpStage::TakenIn;
    _takenIn.push_back(request);
    ended.Raise(*request, OutcomeOf(transfer));
}

void HttpService::Publish() {
    // Never in the frame that sent it: the reply of a request sent before the
    // task moment waits for the next one, however fast it came.
    const long frame = _engine.time().frameCount;
    TakeInEnded(frame);
    std::vector<HttpRequest*> publishing;
    std::erase_if(_takenIn, [&](HttpRequest* request) {
        if (request->_transfer->sentFrame >= frame) return false;
        publishing.push_back(request);
        return true;
    });
    for (HttpRequest* request : publishing) request->_transfer->stage = HttpStage::Done;
}

} // namespace Zelvane::Platform
