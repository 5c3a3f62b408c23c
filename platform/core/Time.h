#pragma once
// Frame time as the components read it. The caller of the frame loop supplies
// each frame's unscaled duration; nothing here reads a clock.

namespace Zelvane::Platform {

struct Time {
    float deltaTime = 0;         // scaled seconds of this frame
    float unscaledDeltaTime = 0; // real seconds of this frame
    float timeScale = 1;
    double time = 0; // scaled seconds since start-up
    double realtimeSinceStartup = 0;
    float fixedDeltaTime = 0.02f; // length of one physics step, scaled seconds
    long frameCount = 0;
};

// When something happened: the frame and the scaled time it happened at, carried
// by the events that say what the app did.
struct FrameStamp {
    long frame = 0;
    double time = 0;
};

inline FrameStamp StampOf(const Time& time) { return {time.frameCount, time.time}; }

} // namespace Zelvane::Platform
