#pragma once
// A clock for time-outs that moves only when read, by `step` each time (0: it
// stands still), so a test decides when a deadline passes, not the machine's speed.

#include <chrono>

namespace Zelvane::Testing {

struct SteppingClock {
    std::chrono::milliseconds step{0};
    std::chrono::system_clock::time_point now{};

    std::chrono::system_clock::time_point Read() { return now += step; }
};

} // namespace Zelvane::Testing
