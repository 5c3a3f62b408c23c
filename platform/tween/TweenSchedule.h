#pragma once
// The runner's list of played tweens, shared with the tweens it made, which keep
// it weakly: a tween that outlives its engine can no longer be scheduled.

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenFacts.h"

namespace Zelvane::Platform::Tweening {

struct TweenSchedule {
    explicit TweenSchedule(const Time& engineTime) : time(engineTime) {}

    const Time& time; // the engine's, which outlives the schedule's use: stamps of the announcements
    std::vector<TweenHandle> tweens;
    // Tweens with facts only: one was played for the first time; one completed, or
    // was killed or its target died.
    Event<const TweenEvent&> started;
    Event<const TweenEvent&> ended;
};

} // namespace Zelvane::Platform::Tweening
