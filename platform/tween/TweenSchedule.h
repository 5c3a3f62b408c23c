#pragma once
// The runner's list of played tweens, shared with the tweens it made, which keep
// it weakly: a tween that outlives its engine can no longer be scheduled.

#include <vector>

#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

namespace Zelvane::Platform::Tweening {

struct TweenSchedule {
    std::vector<TweenHandle> tweens;
    Event<const Tween&> started; // a tween was played for the first time
    Event<const Tween&> ended;   // a tween completed or was killed, or its target died
};

} // namespace Zelvane::Platform::Tweening
