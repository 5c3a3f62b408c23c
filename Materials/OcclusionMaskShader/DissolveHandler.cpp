/*
 * Enabling the component starts a dissolve, and both directions go through StartSequence, which
 * chains a delay and a tween of the material's float. Disabling stops the stored sequence and
 * writes 0, so the next enable begins from a whole surface. Awake settles which material is
 * driven, and without one each write and each sequence start is skipped.
 */
#include "Materials/OcclusionMaskShader/DissolveHandler.h"

#include <string>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Renderer.h"
#include "platform/tween/Tweens.h"

using namespace Zelvane::Platform;

const int DissolveHandler::DissolveAmount1 = Material::PropertyId("_DissolveAmount1");

void DissolveHandler::Awake() {
    if (!dissolveMaterial)
        if (Renderer* renderer = gameObject().GetComponent<Renderer>())
            dissolveMaterial = renderer->material();
    if (!dissolveMaterial)
        engine().log().Error(
            "DissolveHandler on '" + gameObject().Path() +
                "' has no material to dissolve: set dissolveMaterial or give the object a renderer "
                "with a material",
            this);
}

void DissolveHandler::OnEnable() { Dissolve(dissolveTime); }

void DissolveHandler::OnDisable() {
    // Killed before the reset, since a sequence still running would write its own value over the
    // 0.
    if (_sequence) _sequence->Kill();
    ResetDissolve();
}

void DissolveHandler::Dissolve(float time) { StartSequence(1, time); }

void DissolveHandler::ReverseDissolve(float time) {
    // Written at once, so the surface stays hidden through startDelay: with the defaults it is
    // gone for 1 s, then returns over 2 s.
    SetDisolve1();
    StartSequence(0, time);
}

void DissolveHandler::ResetDissolve() { SetAmount(0); }

void DissolveHandler::SetDisolve1() { SetAmount(1); }

void DissolveHandler::SetAmount(float value) {
    if (dissolveMaterial) dissolveMaterial->SetFloat(DissolveAmount1, value);
}

void DissolveHandler::StartSequence(float end, float time) {
    if (!dissolveMaterial) return;
    // The lambdas hold their own copy of the reference, so a running tween keeps to the material
    // it began with even if dissolveMaterial is reassigned.
    const MaterialRef material = dissolveMaterial;
    auto tween = Tweening::To<float>(
        engine(), [material] { return material->GetFloat(DissolveAmount1); },
        [material](float value) { material->SetFloat(DissolveAmount1, value); }, end, time, this);
    _sequence = Tweening::MakeSequence(engine());
    // The sequence is what the runner sees start and end, so it carries the move's facts,
    // its opening interval as their lead-in.
    _sequence->SetFacts({&gameObject(), "_DissolveAmount1", end, time, startDelay});
    _sequence->AppendInterval(startDelay)->Append(tween)->SetLink(*this);
    _sequence->Play();
}

Zelvane::Platform::ComponentType DissolveHandler::Describe() {
    return ComponentTable<DissolveHandler>("DissolveHandler", "dissolves its renderer's picture in and out")
        .Add("dissolveTime", &DissolveHandler::dissolveTime, FieldRange::AtLeast(0))
        .Add("startDelay", &DissolveHandler::startDelay, FieldRange::AtLeast(0));
}
