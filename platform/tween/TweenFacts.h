#pragma once
// What a tween moves, told to those who watch the tween runner (the app's
// timeline, a program that embeds the app): the target object, the property by
// name, where it goes, how long it takes and how long it waits first. A tween
// without facts is machinery of its own and is not announced.

#include <string>
#include <variant>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

namespace Zelvane::Platform {
class SceneObject;
}

namespace Zelvane::Platform::Tweening {

class Tween;

// A share counted in percent, shown as whole percent (a progress counter).
struct Percent {
    float value = 0;
};

using TweenValue = std::variant<float, Vector2, Vector3, Color, Percent>;

struct TweenFacts {
    Ref<const SceneObject> target;
    std::string property; // "anchoredPosition.y", "color.a", "_DissolveAmount1", ...
    TweenValue end;
    float duration = 0; // seconds of movement
    // A wait before the movement that is part of what the tween does (a
    // sequence's opening interval), not the delay set on the tween.
    float leadIn = 0;
};

enum class TweenState { Started, Completed, Stopped };

// One announcement: a tween started, or how it ended. `tween` identifies it:
// its start and its end name the same one.
struct TweenEvent {
    const Tween& tween;
    const TweenFacts& facts;
    float delay; // the whole wait before the movement: the lead-in and the tween's own delay
    TweenState state;
    FrameStamp when;
};

} // namespace Zelvane::Platform::Tweening
