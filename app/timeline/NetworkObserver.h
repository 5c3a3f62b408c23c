#pragma once
// Watches media and I/O for the timeline: what the players were asked to do,
// HTTP requests and how they ended, files written (the video cache, settings).

#include <memory>
#include <string>
#include <vector>

#include "app/timeline/Timeline.h"
#include "platform/core/Engine.h"

namespace Zelvane::Platform {
class HttpRequest;
}

namespace Zelvane::App {

class NetworkObserver {
public:
    NetworkObserver(Platform::Engine& engine, Timeline& timeline);
    NetworkObserver(const NetworkObserver&) = delete;
    NetworkObserver& operator=(const NetworkObserver&) = delete;
    ~NetworkObserver();

    // Blocks until every request still in flight has ended (or `limit` passed),
    // so a reply lands before the next frame whatever the machine's speed, then
    // reports how each ended request went.
    void SettleRequests(double limitSeconds);

private:
    struct Pending {
        std::weak_ptr<const Platform::HttpRequest> request;
        const void* address; // compared only, never followed: tells which request is let go
        std::string url;
    };

    void Emit(const std::string& event, const std::string& text, const std::vector<TimelineField>& fields);
    void ReportEnded();
    void Report(const Platform::HttpRequest& request, const std::string& url);

    Platform::Engine& _engine;
    Timeline& _timeline;
    std::vector<Pending> _pending;
    Platform::SubscriptionId _media = 0, _sent = 0, _released = 0, _written = 0;
};

} // namespace Zelvane::App
