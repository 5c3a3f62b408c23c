#pragma once
// Makes a shape pulse: drives blend shape 0 of the object's skinned mesh up and
// down between weight 0 and 100, a triangle wave of `cycleDuration` seconds.
// The object needs a skinned mesh; one is added when it has none.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/media/SkinnedMesh.h"

class BlendshapeAnimator : public Zelvane::Platform::Component {
public:
    static Zelvane::Platform::ComponentType Describe();
    static constexpr int BlendshapeIndex = 0;

    // Read once, when the component is created.
    float cycleDuration = 1;

protected:
    void Awake() override;
    void Update() override;

private:
    Zelvane::Platform::Ref<Zelvane::Platform::SkinnedMesh> _skinnedMeshRenderer;
    float _currentWeight = 0;
    bool _increasing = true;
    float _halfDuration = 0;
};
