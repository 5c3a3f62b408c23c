/*
 * Places a rectangle from its anchors, pivot, anchored position and size, and converts points
 * between its own space and the screen. Nothing is cached: each query asks for the parent
 * rectangle again, which recurses through the ancestors up to the screen size, so a change above
 * shows at the next call. Point conversions recurse the same way, going inwards from the outermost
 * ancestor for a screen point and outwards from this rectangle for a local one.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace Zelvane::Platform::UI {

namespace {
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

Vector2 Rotate(Vector2 v, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

Vector3 RectTransform::KeptLocalPosition() const {
    const Vector2 anchor = AnchorPoint(ParentRect());
    return {anchor.x + _anchoredPosition.x, anchor.y + _anchoredPosition.y, _anchoredPosition.z};
}

// Stores the position as an offset from the present anchor point, the inverse of
// KeptLocalPosition. With the anchor point at (400, 300), a value of (410, 280, 0) is kept as (10,
// -20, 0).
void RectTransform::KeepLocalPosition(Vector3 value) {
    const Vector2 anchor = AnchorPoint(ParentRect());
    _anchoredPosition = {value.x - anchor.x, value.y - anchor.y, value.z};
}

// Takes x alone as the uniform scale, so a transform scaled differently in y is still laid out by
// its x scale.
float RectTransform::localScale() const { return transform().localScale().x; }

void RectTransform::setLocalScale(float value) { transform().setLocalScale({value, value, value}); }

Quaternion RectTransform::localRotation() const { return transform().localRotation(); }

void RectTransform::setLocalRotation(Quaternion value) { transform().setLocalRotation(value); }

RectTransform* RectTransform::parentRectTransform() const {
    for (SceneObject* up = gameObject().parent(); up; up = up->parent())
        if (auto* found = up->GetComponent<RectTransform>()) return found;
    return nullptr;
}

Rect RectTransform::ParentRect() const {
    // The parent's rectangle has its pivot at the origin, so its minimum is often negative: 200 by
    // 100 with a centred pivot starts at (-100, -50).
    if (const RectTransform* up = parentRectTransform()) return up->rect();
    const Screen& screen = engine().screen();
    return {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

Vector2 RectTransform::Size(const Rect& parent) const {
    const Vector2 boxMin = parent.min() + Vector2{_anchorMin.x * parent.width, _anchorMin.y * parent.height};
    const Vector2 boxMax = parent.min() + Vector2{_anchorMax.x * parent.width, _anchorMax.y * parent.height};
    // Equal anchors give a box of size 0, leaving sizeDelta as the size. Anchors 0 and 1 across a
    // parent 800 wide, with a sizeDelta of -20, give 780.
    return (boxMax - boxMin) + _sizeDelta;
}

Vector2 RectTransform::AnchorPoint(const Rect& parent) const {
    const Vector2 boxMin = parent.min() + Vector2{_anchorMin.x * parent.width, _anchorMin.y * parent.height};
    const Vector2 boxMax = parent.min() + Vector2{_anchorMax.x * parent.width, _anchorMax.y * parent.height};
    // The pivot picks the point on each axis separately; with equal anchors the box is one point
    // and the pivot has no effect here.
    return Lerp(boxMin, boxMax, _pivot);
}

Vector2 RectTransform::PivotInParent(const Rect& parent) const {
    return AnchorPoint(parent) + anchoredPosition();
}

Rect RectTransform::rect() const {
    const Vector2 size = Size(ParentRect());
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

std::optional<Vector2> RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const {
    Vector2 inParent = screenPoint;
    if (const RectTransform* up = parentRectTransform()) {
        const std::optional<Vector2> local = up->ScreenToLocalPoint(screenPoint);
        if (!local) return std::nullopt;
        inParent = *local;
    }
    const float scale = localScale();
    // A scale of 0 cannot be undone. The empty result also passes down to every descendant that
    // converts through this rectangle.
    if (scale == 0) return std::nullopt;
    const Vector2 fromPivot = inParent - PivotInParent(ParentRect());
    // Undoes LocalToScreenPoint in reverse order: the move to the pivot first, then the turn, then
    // the scale. The turn is about the pivot, so the pivot must be subtracted before it.
    return Rotate(fromPivot, -localRotation().EulerAngles().z) * (1.0f / scale);
}

Vector2 RectTransform::LocalToScreenPoint(Vector2 localPoint) const {
    const Vector2 inParent =
        PivotInParent(ParentRect()) + Rotate(localPoint * localScale(), localRotation().EulerAngles().z);
    const RectTransform* up = parentRectTransform();
    return up ? up->LocalToScreenPoint(inParent) : inParent;
}

Rect RectTransform::ScreenRect() const {
    const Rect own = rect();
    // All four corners are needed because a turn can make any of them the outermost. A 100 by 100
    // square turned by 45 degrees gets a box about 141 wide, larger than the square itself.
    const Vector2 corners[] = {LocalToScreenPoint(own.min()), LocalToScreenPoint({own.xMax(), own.yMin()}),
                               LocalToScreenPoint({own.xMin(), own.yMax()}),
                               LocalToScreenPoint({own.xMax(), own.yMax()})};
    Vector2 low = corners[0], high = corners[0];
    for (const Vector2& corner : corners) {
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    // Testing in own space follows the turned outline exactly, where ScreenRect would also accept
    // points in the corners of its box.
    const std::optional<Vector2> local = ScreenToLocalPoint(screenPoint);
    return local && rect().Contains(*local);
}

ComponentType RectTransform::Describe() {
    return ComponentTable<RectTransform>("RectTransform", "a rectangle of the UI, laid out in its parent's")
        .Add("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
        .Add("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
        .Add("pivot", &RectTransform::pivot, &RectTransform::setPivot)
        .Add("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition)
        .Add("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
}

} // namespace Zelvane::Platform::UI
