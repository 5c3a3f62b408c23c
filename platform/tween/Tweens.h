#pragma once
// Ready-made tweens of the scene's properties. Each is made idle: set its ease,
// delay and callbacks, then Play() it. The target's object is alive-checked at
// every step, so a tween of a destroyed target ends quietly.

#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/ValueTween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Zelvane::Platform::Tweening {

// Any value through a getter and a setter; `target` is the object they reach,
// if any. Material float tweens and the like are thin wrappers over this.
template <class T>
TweenHandle To(Engine& engine, std::function<T()> getter, std::function<void(T)> setter, T end,
               float duration, const Object* target = nullptr) {
    return ValueTween<T>::Create(engine.GetService<TweenRunner>().schedule(), std::move(getter),
                                 std::move(setter), end, duration, target);
}

inline std::shared_ptr<Sequence> MakeSequence(Engine& engine) {
    return Sequence::Create(engine.GetService<TweenRunner>().schedule());
}

TweenHandle AnchorPosX(UI::RectTransform& rect, float end, float duration);
TweenHandle AnchorPosY(UI::RectTransform& rect, float end, float duration);
TweenHandle SizeDeltaTo(UI::RectTransform& rect, Vector2 end, float duration);
// Each Euler angle moves from its current value (as read, 0..360) to the given one.
TweenHandle LocalRotateTo(Transform& transform, Vector3 eulerDegrees, float duration);
TweenHandle LocalMoveYTo(Transform& transform, float end, float duration);
TweenHandle LocalMoveZTo(Transform& transform, float end, float duration);
// Colour, or alpha alone, of an image widget, a label or any other graphic.
TweenHandle ColorTo(UI::Graphic& graphic, Color end, float duration);
TweenHandle FadeTo(UI::Graphic& graphic, float alpha, float duration);

} // namespace Zelvane::Platform::Tweening
