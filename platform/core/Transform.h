#pragma once
// Position, rotation and scale of a scene object, local to its parent. World
// values are derived through the parent chain on every read. A component may
// keep the local position itself (a UI rectangle keeps its anchored position):
// then reading and writing the local position go through it.

#include "platform/core/Math.h"

namespace Zelvane::Platform {

class SceneObject;

class Transform;

// Keeps an object's local position in a form of its own. Gone, it gives the
// local position back to the transform it kept it for.
class LocalPositionKeeper {
public:
    virtual Vector3 KeptLocalPosition() const = 0;
    virtual void KeepLocalPosition(Vector3 value) = 0;

protected:
    LocalPositionKeeper() = default;
    LocalPositionKeeper(const LocalPositionKeeper&) = delete;
    LocalPositionKeeper& operator=(const LocalPositionKeeper&) = delete;
    ~LocalPositionKeeper();

private:
    friend class Transform;
    Transform* _keptFor = nullptr;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}
    // A copy would still refer to the first object as its owner, so copying is ruled out.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return _owner; }
    Transform* parent() const;

    Vector3 localPosition() const { return _keeper ? _keeper->KeptLocalPosition() : _localPosition; }
    Quaternion localRotation() const { return _localRotation; }
    Vector3 localScale() const { return _localScale; }
    Vector3 localEulerAngles() const { return _localRotation.EulerAngles(); }
    void setLocalPosition(Vector3 value) {
        if (_keeper)
            _keeper->KeepLocalPosition(value);
        else
            _localPosition = value;
    }
    void setLocalRotation(Quaternion value) { _localRotation = value; }
    void setLocalScale(Vector3 value) { _localScale = value; }
    void setLocalEulerAngles(Vector3 degrees) { _localRotation = Quaternion::Euler(degrees); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void setPosition(Vector3 world);
    void setRotation(Quaternion world);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Null gives the local position back to the transform, as it was before.
    void setLocalPositionKeeper(LocalPositionKeeper* keeper);
    const LocalPositionKeeper* localPositionKeeper() const { return _keeper; }

private:
    friend class LocalPositionKeeper;

    SceneObject& _owner;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
    LocalPositionKeeper* _keeper = nullptr;
};

} // namespace Zelvane::Platform
