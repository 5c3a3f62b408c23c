/*
 * Derives world placement by walking up the parents on each read, and turns world values given to
 * the setters back into local ones. TransformPoint and position call each other one level up until
 * a top-level object ends the walk. Local positions pass through the keeper when one is set.
 */
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"

namespace Zelvane::Platform {

namespace {
float SafeDivide(float value, float by) { return by == 0 ? 0 : value / by; }
} // namespace

LocalPositionKeeper::~LocalPositionKeeper() {
    if (_keptFor && _keptFor->_keeper == this) _keptFor->_keeper = nullptr;
}

void Transform::setLocalPositionKeeper(LocalPositionKeeper* keeper) {
    // The old keeper forgets this transform first, so its later destruction leaves the new keeper
    // in place. Setting the same keeper again also works in this order.
    if (_keeper) _keeper->_keptFor = nullptr;
    _keeper = keeper;
    if (keeper) keeper->_keptFor = this;
}

Transform* Transform::parent() const {
    SceneObject* parentObject = _owner.parent();
    return parentObject ? &parentObject->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Scale(lossyScale(), local);
}

// Undoes TransformPoint in reverse order. With the object at x = 10, scale 2 and no rotation,
// world x = 14 gives local x = 2; an axis of zero scale gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 unrotated = rotation().Inverse() * (world - position());
    const Vector3 scale = lossyScale();
    return {SafeDivide(unrotated.x, scale.x), SafeDivide(unrotated.y, scale.y),
            SafeDivide(unrotated.z, scale.z)};
}

Vector3 Transform::position() const {
    const Transform* up = parent();
    return up ? up->TransformPoint(localPosition()) : localPosition();
}

Quaternion Transform::rotation() const {
    const Transform* up = parent();
    return up ? up->rotation() * _localRotation : _localRotation;
}

Vector3 Transform::lossyScale() const {
    const Transform* up = parent();
    return up ? Scale(up->lossyScale(), _localScale) : _localScale;
}

void Transform::setPosition(Vector3 world) {
    const Transform* up = parent();
    setLocalPosition(up ? up->InverseTransformPoint(world) : world);
}

void Transform::setRotation(Quaternion world) {
    const Transform* up = parent();
    _localRotation = up ? up->rotation().Inverse() * world : world;
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    setPosition(position);
    setRotation(rotation);
}

} // namespace Zelvane::Platform
