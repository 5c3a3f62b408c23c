/*
 * Writes media events, HTTP requests and file writes to the timeline. A sent request is logged and
 * put in _pending, and it leaves that list when its end is reported, either by the release
 * callback or by ReportEnded, which polls the requests still alive. SettleRequests first waits for
 * running requests, within a limit, and then polls. Taking the entry out along with its report
 * keeps the two paths from reporting the same entry twice.
 */
#include "app/timeline/NetworkObserver.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/media/MediaLog.h"
#include "platform/net/HttpRequest.h"
#include "platform/storage/FileSystem.h"

namespace Zelvane::App {

using Platform::HttpRequest;
using Platform::HttpResult;

namespace {
// Gives the state word used in the timeline. The default covers the remaining results, InProgress
// among them.
const char* Outcome(HttpResult result) {
    switch (result) {
    case HttpResult::Success:
        return "succeeded";
    case HttpResult::ConnectionError:
        return "connection error";
    case HttpResult::ProtocolError:
        return "HTTP error";
    case HttpResult::DataProcessingError:
        return "data-processing error";
    default:
        return "ended";
    }
}
} // namespace

NetworkObserver::NetworkObserver(Platform::Engine& engine, Timeline& timeline)
    : _engine(engine), _timeline(timeline) {
    _media = engine.GetService<Platform::MediaLog>().eventRaised.Subscribe(
        [this](const Platform::MediaEvent& event) {
            const std::string kind = Platform::ToString(event.kind);
            // Empty parts are left out with their separators: kind "play" with object "Clip" and
            // no detail reads "play Clip".
            Emit("media",
                 kind + (event.object.empty() ? "" : " " + event.object) +
                     (event.detail.empty() ? "" : ": " + event.detail),
                 {{"kind", kind}, {"object", event.object}, {"detail", event.detail}});
        });
    // Keeps a weak reference, so watching doesn't prolong the request's life, plus the address and
    // URL, which stay usable once the reference has expired.
    _sent = HttpRequest::Sent().Subscribe([this](const HttpRequest& request) {
        _pending.push_back({request.weak_from_this(), &request, request.url()});
        Emit("http", "GET " + request.url(), {{"url", request.url()}, {"state", "sent"}});
    });
    // A request made and let go within one frame (the blocking configuration call) is reported here.
    _released = HttpRequest::Released().Subscribe([this](const HttpRequest& request) {
        // Matches by address, which works even if the weak reference can no longer be locked. No
        // match means the end was already reported.
        const auto found = std::find_if(_pending.begin(), _pending.end(),
                                        [&](const Pending& pending) { return pending.address == &request; });
        if (found == _pending.end()) return;
        // The URL is copied out first, because erase destroys the entry that holds it.
        const std::string url = found->url;
        _pending.erase(found);
        if (request.IsDone() && request.Result() != HttpResult::InProgress)
            Report(request, url);
        else
            Emit("http", "released before it ended: " + url, {{"url", url}, {"state", "released"}});
    });
    _written = Platform::FileSystem::FileWritten().Subscribe([this](const std::string& path) {
        Emit("file", "written " + path, {{"path", path}});
    });
}

NetworkObserver::~NetworkObserver() {
    _engine.GetService<Platform::MediaLog>().eventRaised.Unsubscribe(_media);
    HttpRequest::Sent().Unsubscribe(_sent);
    HttpRequest::Released().Unsubscribe(_released);
    Platform::FileSystem::FileWritten().Unsubscribe(_written);
}

void NetworkObserver::Emit(const std::string& event, const std::string& text,
                           const std::vector<TimelineField>& fields) {
    _timeline.Emit(StampOf(_engine.time()), event, text, fields);
}

// The limit is one deadline shared by all requests, not a limit for each: with 2 seconds, a first
// request that takes 1.5 leaves 0.5 for the rest. Requests still running afterwards stay in
// _pending.
void NetworkObserver::SettleRequests(double limitSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    for (const Pending& pending : _pending) {
        const auto request = pending.request.lock();
        while (request && !request->IsDone() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ReportEnded();
}

// An expired reference counts as released before its end, a finished request gets a full report,
// and an unfinished one stays for the next call.
void NetworkObserver::ReportEnded() {
    std::erase_if(_pending, [this](const Pending& pending) {
        const auto request = pending.request.lock();
        if (!request) {
            Emit("http", "released before it ended: " + pending.url,
                 {{"url", pending.url}, {"state", "released"}});
            return true;
        }
        if (!request->IsDone()) return false;
        Report(*request, pending.url);
        return true;
    });
}

// Builds, for example, "succeeded URL (200, 512 bytes)", with the error text added after a colon
// if there is one. The URL comes from the caller's saved copy.
void NetworkObserver::Report(const HttpRequest& request, const std::string& url) {
    const std::string outcome = Outcome(request.Result());
    std::string text = outcome + " " + url + " (" + std::to_string(request.ResponseCode()) + ", " +
                       std::to_string(request.Data().size()) + " bytes)";
    if (!request.Error().empty()) text += ": " + request.Error();
    Emit("http", text,
         {{"url", url},
          {"state", outcome},
          {"status", std::to_string(request.ResponseCode()), true},
          {"bytes", std::to_string(request.Data().size()), true}});
}

} // namespace Zelvane::App
