#pragma once
// The engine service that steps played tweens once per frame, in the frame's
// FramePhase::Tweens, by the frame's scaled time. Tweens played while the runner
// steps (from a callback) take their first step in the next frame. A tween whose
// callback fails is killed and the failure written to the engine log.

#include <memory>

#include "platform/core/FramePhase.h"
#include "platform/core/Service.h"
#include "platform/tween/TweenSchedule.h"

namespace Zelvane::Platform::Tweening {

class TweenRunner : public Service {
public:
    explicit TweenRunner(Engine& engine);
    ~TweenRunner() override;

    std::weak_ptr<TweenSchedule> schedule() const { return _schedule; }
    // Tweens played and not yet ended (paused ones included).
    std::size_t ActiveCount() const { return _schedule->tweens.size(); }

    // Tweens that were given facts, as they start and end (for the app's timeline).
    Event<const TweenEvent&>& started() { return _schedule->started; }
    Event<const TweenEvent&>& ended() { return _schedule->ended; }

private:
    void Step(float deltaTime);

    Engine& _engine;
    std::shared_ptr<TweenSchedule> _schedule;
    FrameHookId _hook;
    // Reused by every step, so a frame allocates nothing.
    std::vector<TweenHandle> _stepping;
    std::vector<TweenHandle> _ended;
};

} // namespace Zelvane::Platform::Tweening
