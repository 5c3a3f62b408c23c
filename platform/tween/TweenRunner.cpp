#include "platform/tween/TweenRunner.h"

#include <algorithm>

namespace Zelvane::Platform::Tweening {

TweenRunner::TweenRunner(Engine& engine) : _engine(engine) {
    _hook = engine.AddFrameHook(FramePhase::Tweens, [this] { Step(_engine.time().deltaTime); });
}

TweenRunner::~TweenRunner() { _engine.RemoveFrameHook(_hook); }

void TweenRunner::Step(float deltaTime) {
    const std::vector<TweenHandle> snapshot = _schedule->tweens;
    for (const TweenHandle& tween : snapshot) {
        if (!tween->IsPlaying()) continue;
        try {
            tween->Advance(deltaTime);
        } catch (const std::exception& error) {
            tween->Kill();
            _engine.log().Exception(error);
        }
    }
    std::vector<TweenHandle> endedTweens;
    std::erase_if(_schedule->tweens, [&endedTweens](const TweenHandle& tween) {
        if (tween->IsActive()) return false;
        endedTweens.push_back(tween);
        return true;
    });
    for (const TweenHandle& tween : endedTweens) _schedule->ended.Raise(*tween);
}

} // namespace Zelvane::Platform::Tweening
