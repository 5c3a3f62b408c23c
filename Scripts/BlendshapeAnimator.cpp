/*
 * Awake finds or adds the mesh and fixes the length of half a cycle. Each Update then moves the
 * weight by that frame's share, turns round at either bound and writes the result to the mesh.
 */
#include "Scripts/BlendshapeAnimator.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

using namespace Zelvane::Platform;

void BlendshapeAnimator::Awake() {
    SkinnedMesh* mesh = gameObject().GetComponent<SkinnedMesh>();
    _skinnedMeshRenderer = mesh ? mesh : &gameObject().AddComponent<SkinnedMesh>();
    _halfDuration = cycleDuration * 0.5f;
}

void BlendshapeAnimator::Update() {
    // The negated comparison turns away NaN as well as zero and negative lengths, ahead of the
    // division below.
    if (!(_halfDuration > 0) || !_skinnedMeshRenderer) return;
    // Half a cycle covers 100 units: a cycle of 1 s gives 200 units a second, so a frame of 0.02 s
    // moves the weight by 4.
    const float step = (100 / _halfDuration) * engine().time().deltaTime;
    // The part of a step that passes a bound is dropped: the turn starts from the bound.
    if (_increasing) {
        _currentWeight += step;
        if (_currentWeight >= 100) {
            _currentWeight = 100;
            _increasing = false;
        }
    } else {
        _currentWeight -= step;
        if (_currentWeight <= 0) {
            _currentWeight = 0;
            _increasing = true;
        }
    }
    _skinnedMeshRenderer->SetBlendShapeWeight(BlendshapeIndex, _currentWeight);
}

Zelvane::Platform::ComponentType BlendshapeAnimator::Describe() {
    return ComponentTable<BlendshapeAnimator>("BlendshapeAnimator", "a pulsing shape")
        .Add("cycleDuration", &BlendshapeAnimator::cycleDuration, FieldRange::Above(0));
}
