/*
 * Hooks into the engine's tween phase and, once per frame, advances every playing tween in the
 * shared schedule, drops those that have ended and announces the ones that carry facts.
 */
#include "platform/tween/TweenRunner.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace Zelvane::Platform::Tweening {

TweenRunner::TweenRunner(Engine& engine)
    : _engine(engine), _schedule(std::make_shared<TweenSchedule>(engine.time())) {
    _hook = engine.AddFrameHook(FramePhase::Tweens, [this] { Step(_engine.time().deltaTime); });
}

TweenRunner::~TweenRunner() { _engine.RemoveFrameHook(_hook); }

void TweenRunner::Step(float deltaTime) {
    // Tweens started during the step wait for the next one.
    _stepping.assign(_schedule->tweens.begin(), _schedule->tweens.end());
    // The loop walks a copy because a callback may play another tween and grow the schedule's
    // list; the copied handles also keep each tween alive meanwhile.
    for (const TweenHandle& tween : _stepping) {
        if (!tween->IsPlaying()) continue;
        try {
            tween->Advance(deltaTime);
        } catch (const std::exception& error) {
            tween->Kill();
            _engine.log().Exception(error);
        }
    }
    _stepping.clear();
    // Ended tweens leave the schedule before any announcement, so listeners see a settled list;
    // paused ones still count as active and stay.
    std::erase_if(_schedule->tweens, [this](const TweenHandle& tween) {
        if (tween->IsActive()) return false;
        _ended.push_back(tween);
        return true;
    });
    for (const TweenHandle& tween : _ended)
        if (const auto& facts = tween->facts())
            _schedule->ended.Raise({*tween, *facts, tween->Wait(),
                                    tween->IsComplete() ? TweenState::Completed : TweenState::Stopped,
                                    StampOf(_schedule->time)});
    _ended.clear();
}

} // namespace Zelvane::Platform::Tweening
