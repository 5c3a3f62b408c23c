#pragma once
// The user's hand in a scenario: actions queued for coming frames (a press in
// one frame, the release in the next), delivered at the start of each frame,
// before any component reads input.

#include <deque>
#include <functional>
#include <vector>

#include "platform/core/FramePhase.h"

namespace Zelvane::Platform {
class Engine;
}

namespace Zelvane::App {

class ScriptedInput {
public:
    explicit ScriptedInput(Platform::Engine& engine);
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;
    ~ScriptedInput();

    // Runs `action` at the start of the frame `framesAhead` frames from now (0: the next one).
    void Schedule(int framesAhead, std::function<void()> action);

private:
    void RunDue();

    Platform::Engine& _engine;
    std::deque<std::vector<std::function<void()>>> _frames;
    Platform::FrameHookId _hook;
};

} // namespace Zelvane::App
