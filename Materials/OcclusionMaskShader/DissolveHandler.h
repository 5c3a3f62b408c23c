#pragma once
// Drives the dissolve shader of one surface: tweens the material's float
// "_DissolveAmount1" (0 whole, 1 fully dissolved) after a start delay, and puts
// it back to 0 whenever the surface is switched off.
//
// The material is the editor-set one when given (driven directly, shared or
// not), otherwise the own copy of the object's renderer, so surfaces authored
// with one material dissolve independently. A handler that finds no material
// writes one error to the engine log when created; its operations then do nothing.

#include <memory>

#include "platform/core/Component.h"
#include "platform/media/Material.h"
#include "platform/tween/Sequence.h"

class DissolveHandler : public Zelvane::Platform::Component {
public:
    static Zelvane::Platform::ComponentType Describe();
    // The identifier of "_DissolveAmount1", looked up once.
    static const int DissolveAmount1;

    float dissolveTime = 2;
    float startDelay = 1;
    Zelvane::Platform::MaterialRef dissolveMaterial;

    // After startDelay, tweens the property from its value then to 1 over `time`.
    void Dissolve(float time);
    // Sets the property to 1, then after startDelay tweens it to 0 over `time`.
    void ReverseDissolve(float time);
    void ResetDissolve();
    void SetDisolve1();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartSequence(float end, float time);
    void SetAmount(float value);

    // The latest sequence only: an earlier one still running is left alone.
    std::shared_ptr<Zelvane::Platform::Tweening::Sequence> _sequence;
};
