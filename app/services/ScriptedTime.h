#pragma once
// The time a scenario run's time-outs read (the engine's WallClock, while the
// configuration service is the embedded one): it passes only by the delays the
// scenario gave the embedded services (`slow S`), never by the machine's speed. A
// request sent to them while they are slow takes S: the first look at the clock
// after it was sent (where a caller takes its deadline) still reads the time before
// it, every later look S further on. So the configuration's 700 ms pass for a reply
// held 0.701 s and never for one held 0.699 s, on any machine.

#include <chrono>

#include "platform/core/Event.h"
#include "platform/core/WallClock.h"

namespace Zelvane::Platform {
class Engine;
}

namespace Zelvane::App {

class EmbeddedServices;

class ScriptedTime {
public:
    ScriptedTime(Platform::Engine& engine, const EmbeddedServices& services);
    ScriptedTime(const ScriptedTime&) = delete;
    ScriptedTime& operator=(const ScriptedTime&) = delete;
    ~ScriptedTime();

    Platform::WallClock::TimePoint Now();

private:
    Platform::Engine& _engine;
    const EmbeddedServices& _services;
    Platform::SubscriptionId _sent = 0;
    std::chrono::microseconds _passed{0};  // the delays of the requests looked past
    std::chrono::microseconds _pending{0}; // the last request's, until a look past its deadline
    int _looks = 0;                        // since that request was sent
};

} // namespace Zelvane::App
