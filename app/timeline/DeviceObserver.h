#pragma once
// Watches the device services for the timeline: URLs handed to the browser,
// orientation turns, screen settings, quitting.

#include "app/timeline/Timeline.h"
#include "platform/core/Engine.h"

namespace Zelvane::App {

class DeviceObserver {
public:
    DeviceObserver(Platform::Engine& engine, Timeline& timeline);
    DeviceObserver(const DeviceObserver&) = delete;
    DeviceObserver& operator=(const DeviceObserver&) = delete;
    ~DeviceObserver();

private:
    void Emit(const std::string& event, const std::string& text, const std::vector<TimelineField>& fields);

    Platform::Engine& _engine;
    Timeline& _timeline;
    Platform::SubscriptionId _url = 0, _orientation = 0, _screen = 0, _quit = 0;
};

} // namespace Zelvane::App
