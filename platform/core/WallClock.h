#pragma once
// The date and time as the app's time-outs read it (an engine service): the
// system's UTC clock unless whoever runs the engine gives it another, such as a
// test's clock that moves only when told, or a run's that counts only the delays
// it scripted, so whether a time-out fires never depends on the machine's speed.

#include <chrono>
#include <functional>
#include <utility>

#include "platform/core/Service.h"

namespace Zelvane::Platform {

class WallClock : public Service {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    explicit WallClock(Engine&) {}

    TimePoint Now() const { return _source ? _source() : std::chrono::system_clock::now(); }
    // Null puts the system's clock back.
    void SetSource(std::function<TimePoint()> source) { _source = std::move(source); }

private:
    std::function<TimePoint()> _source;
};

} // namespace Zelvane::Platform
