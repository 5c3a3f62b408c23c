/*
 * Keeps a queue with one slot of actions per coming frame, filled by Schedule and emptied slot by
 * slot from an EarlyUpdate hook held for the object's lifetime.
 */
#include "app/session/ScriptedInput.h"

#include "platform/core/Engine.h"

namespace Zelvane::App {

ScriptedInput::ScriptedInput(Platform::Engine& engine)
    : _engine(engine), _hook(engine.AddFrameHook(Platform::FramePhase::EarlyUpdate, [this] { RunDue(); })) {}

ScriptedInput::~ScriptedInput() { _engine.RemoveFrameHook(_hook); }

void ScriptedInput::Schedule(int framesAhead, std::function<void()> action) {
    if (_frames.size() <= static_cast<std::size_t>(framesAhead)) _frames.resize(framesAhead + 1);
    _frames[framesAhead].push_back(std::move(action));
}

void ScriptedInput::RunDue() {
    if (_frames.empty()) return;
    // Taken out before running, so an action that schedules with 0 lands in the next frame's slot.
    const std::vector<std::function<void()>> due = std::move(_frames.front());
    _frames.pop_front();
    for (const auto& action : due) action();
}

} // namespace Zelvane::App
