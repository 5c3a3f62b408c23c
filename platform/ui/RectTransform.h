#pragma once
// A UI rectangle, living on a scene object next to its Transform.
//
// Layout model (screen-space UI, no camera), the same headless and on a device:
// - Screen space is in pixels, origin at the bottom-left corner, x to the right,
//   y up, of the size in Engine::screen().
// - The parent rectangle of a RectTransform is the rectangle of its nearest
//   ancestor object that has one; with none, it is the whole screen. Objects
//   without a RectTransform in between add nothing to the placement.
// - In the parent's space, the anchor box spans from parent.min + anchorMin × parent.size
//   to parent.min + anchorMax × parent.size. The rectangle's size is the anchor
//   box's size plus sizeDelta. Its pivot sits at the point of the anchor box at
//   fraction `pivot`, moved by anchoredPosition (x, y; z only orders depth).
// - The object's Transform local position is the same placement seen from the
//   origin of the parent's space: the anchor box's point at `pivot` plus
//   anchoredPosition. Moving either moves the rectangle (a tween of the local y
//   slides it); the anchored position is what is kept, so when the parent's size
//   changes the local position follows. A rectangle starts at anchored position
//   0 whatever its transform held before it was added.
// - The rectangle's own space has its pivot at the origin, so rect() runs from
//   −pivot × size to (1 − pivot) × size. From own space to the parent's, a point
//   is scaled by the uniform local scale, turned by the z Euler angle of the local
//   rotation (x and y turns do not change the screen layout) and moved to the pivot.

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/ui/Rect.h"

namespace Zelvane::Platform::UI {

class RectTransform : public Component, public LocalPositionKeeper {
public:
    static ComponentType Describe();
    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    void setAnchorMin(Vector2 value) { _anchorMin = value; }
    void setAnchorMax(Vector2 value) { _anchorMax = value; }
    void setAnchors(Vector2 min, Vector2 max) { _anchorMin = min, _anchorMax = max; }
    void setPivot(Vector2 value) { _pivot = value; }

    Vector2 anchoredPosition() const { return {_anchoredPosition.x, _anchoredPosition.y}; }
    Vector3 anchoredPosition3D() const { return _anchoredPosition; }
    void setAnchoredPosition(Vector2 value) { _anchoredPosition.x = value.x, _anchoredPosition.y = value.y; }
    void setAnchoredPosition3D(Vector3 value) { _anchoredPosition = value; }

    Vector2 sizeDelta() const { return _sizeDelta; }
    void setSizeDelta(Vector2 value) { _sizeDelta = value; }

    // Uniform scale and rotation are the object's Transform's local ones.
    float localScale() const;
    void setLocalScale(float value);
    Quaternion localRotation() const;
    void setLocalRotation(Quaternion value);

    // The rectangle in its own space (pivot at the origin).
    Rect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }

    // The RectTransform whose rectangle this one is laid out in, or null for the screen.
    RectTransform* parentRectTransform() const;
    // A screen point in this rectangle's own space; empty when the scale is zero.
    std::optional<Vector2> ScreenToLocalPoint(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // A point of this rectangle's own space on the screen.
    Vector2 LocalToScreenPoint(Vector2 localPoint) const;
    // The screen-space box around the rectangle's four corners.
    Rect ScreenRect() const;

private:
    Vector3 KeptLocalPosition() const override;
    void KeepLocalPosition(Vector3 value) override;

    // The parent rectangle in the parent's own space.
    Rect ParentRect() const;
    // The anchor box's point at `pivot` in the parent's space: the local position of anchored position 0.
    Vector2 AnchorPoint(const Rect& parent) const;
    // Where the pivot sits in the parent's space, and this rectangle's size.
    Vector2 PivotInParent(const Rect& parent) const;
    Vector2 Size(const Rect& parent) const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector3 _anchoredPosition;
    Vector2 _sizeDelta{100, 100};
};

} // namespace Zelvane::Platform::UI
