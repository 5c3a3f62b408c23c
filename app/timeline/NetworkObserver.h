#pragma once
// Watches media and I/O for the timeline: what the players were asked to do,
// HTTP requests and how they ended, files written (the video cache, settings).

#include <string>
#include <vector>

#include "app/timeline/Timeline.h"
#include "platform/core/Engine.h"

namespace Zelvane::Platform {
struct HttpOutcome;
}

namespace Zelvane::App {

class NetworkObserver {
public:
    NetworkObserver(Platform::Engine& engine, Timeline& timeline);
    NetworkObserver(const NetworkObserver&) = delete;
    NetworkObserver& operator=(const NetworkObserver&) = delete;
    ~NetworkObserver();

private:
    void Emit(const std::string& event, const std::string& text, const std::vector<TimelineField>& fields);
    void Report(const std::string& url, const Platform::HttpOutcome& outcome);

    Platform::Engine& _engine;
    Timeline& _timeline;
    Platform::SubscriptionId _media = 0, _sent = 0, _ended = 0, _abandoned = 0, _written = 0;
};

} // namespace Zelvane::App
