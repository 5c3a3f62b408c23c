/*
 * Builds property tweens by pairing a getter and a setter over one scene object and handing them
 * to To, which returns an idle tween. The lambdas capture a raw pointer, so each tween is also
 * linked to its target, and the link ends it before a destroyed target could be touched. The end
 * value and duration go both to the tween and to its facts; announcements are made from the facts,
 * so the two must agree.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/SceneObject.h"

namespace Zelvane::Platform::Tweening {

TweenHandle AnchorPosX(UI::RectTransform& rect, float end, float duration) {
    UI::RectTransform* target = &rect;
    return To<float>(
               rect.engine(), [target] { return target->anchoredPosition().x; },
               [target](float x) {
                   // The other axis is read afresh at each write, so an x tween and a y tween can
                   // run on the same rectangle without undoing each other.
                   target->setAnchoredPosition({x, target->anchoredPosition().y});
               },
               end, duration, &rect)
        ->SetFacts({&rect.gameObject(), "anchoredPosition.x", end, duration});
}

TweenHandle AnchorPosY(UI::RectTransform& rect, float end, float duration) {
    UI::RectTransform* target = &rect;
    return To<float>(
               rect.engine(), [target] { return target->anchoredPosition().y; },
               [target](float y) {
                   target->setAnchoredPosition({target->anchoredPosition().x, y});
               },
               end, duration, &rect)
        ->SetFacts({&rect.gameObject(), "anchoredPosition.y", end, duration});
}

// Both components are written at every step, so another tween changing the width or height of this
// rectangle would be overwritten.
TweenHandle SizeDeltaTo(UI::RectTransform& rect, Vector2 end, float duration) {
    UI::RectTransform* target = &rect;
    return To<Vector2>(
               rect.engine(), [target] { return target->sizeDelta(); },
               [target](Vector2 size) { target->setSizeDelta(size); }, end, duration, &rect)
        ->SetFacts({&rect.gameObject(), "sizeDelta", end, duration});
}

TweenHandle LocalRotateTo(Transform& transform, Vector3 eulerDegrees, float duration) {
    Transform* target = &transform;
    SceneObject& object = transform.gameObject();
    // Angles are blended as plain numbers, one axis at a time, with no search for the shorter way
    // round. Going from 350 to 10 with a linear ease passes 180 at the halfway point, a turn of
    // 340 degrees rather than 20.
    return To<Vector3>(
               object.engine(), [target] { return target->localEulerAngles(); },
               [target](Vector3 angles) { target->setLocalEulerAngles(angles); }, eulerDegrees, duration,
               &object)
        ->SetFacts({&object, "localEulerAngles", eulerDegrees, duration});
}

TweenHandle LocalMoveYTo(Transform& transform, float end, float duration) {
    Transform* target = &transform;
    SceneObject& object = transform.gameObject();
    return To<float>(
               object.engine(), [target] { return target->localPosition().y; },
               [target](float y) {
                   // The whole position is read back and only y replaced, which keeps x and z
                   // changes made by other code between steps.
                   Vector3 position = target->localPosition();
                   position.y = y;
                   target->setLocalPosition(position);
               },
               end, duration, &object)
        ->SetFacts({&object, "localPosition.y", end, duration});
}

TweenHandle LocalMoveZTo(Transform& transform, float end, float duration) {
    Transform* target = &transform;
    SceneObject& object = transform.gameObject();
    return To<float>(
               object.engine(), [target] { return target->localPosition().z; },
               [target](float z) {
                   Vector3 position = target->localPosition();
                   position.z = z;
                   target->setLocalPosition(position);
               },
               end, duration, &object)
        ->SetFacts({&object, "localPosition.z", end, duration});
}

TweenHandle ColorTo(UI::Graphic& graphic, Color end, float duration) {
    UI::Graphic* target = &graphic;
    // Alpha is part of the colour written here, so when this runs together with FadeTo on one
    // graphic, whichever steps later in the frame decides the alpha.
    return To<Color>(
               graphic.engine(), [target] { return target->color(); },
               [target](Color color) { target->setColor(color); }, end, duration, &graphic)
        ->SetFacts({&graphic.gameObject(), "color", end, duration});
}

TweenHandle FadeTo(UI::Graphic& graphic, float alpha, float duration) {
    UI::Graphic* target = &graphic;
    // Only alpha is read and written, leaving red, green and blue free for other code to change
    // during the fade.
    return To<float>(
               graphic.engine(), [target] { return target->alpha(); },
               [target](float value) { target->setAlpha(value); }, alpha, duration, &graphic)
        ->SetFacts({&graphic.gameObject(), "color.a", alpha, duration});
}

} // namespace Zelvane::Platform::Tweening
