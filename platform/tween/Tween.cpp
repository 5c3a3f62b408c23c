/*
 * Carries the state that tweens share and the path of one step. Play puts the tween on the
 * schedule; Advance then checks the links, uses up the delay, calls Begin once and leaves the
 * movement to Move. Advance returns the time it did not use, which a sequence hands to its next
 * member.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/tween/TweenSchedule.h"

namespace Zelvane::Platform::Tweening {

TweenHandle Tween::SetEase(Ease ease) {
    _ease = ease;
    return shared_from_this();
}

TweenHandle Tween::SetDelay(float seconds) {
    // A delay set after the tween has begun has nothing left to hold back.
    if (!_begun) _delay = _delayLeft = std::max(0.0f, seconds);
    return shared_from_this();
}

TweenHandle Tween::OnUpdate(std::function<void()> callback) {
    _onUpdate = std::move(callback);
    return shared_from_this();
}

TweenHandle Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return shared_from_this();
}

TweenHandle Tween::SetLink(const Object& owner) {
    AddLink(owner);
    return shared_from_this();
}

TweenHandle Tween::SetFacts(TweenFacts facts) {
    _facts = std::move(facts);
    return shared_from_this();
}

TweenHandle Tween::Play() {
    if (_member) return shared_from_this();
    if (_state == State::Paused) _state = State::Playing;
    if (_state != State::Idle) return shared_from_this();
    const std::shared_ptr<TweenSchedule> schedule = _schedule.lock();
    // With the schedule gone the tween stays idle.
    if (!schedule) return shared_from_this();
    _state = State::Playing;
    if (!_scheduled) {
        _scheduled = true;
        schedule->tweens.push_back(shared_from_this());
        if (_facts)
            schedule->started.Raise({*this, *_facts, Wait(), TweenState::Started, StampOf(schedule->time)});
    }
    return shared_from_this();
}

void Tween::Pause() {
    if (_state == State::Playing) _state = State::Paused;
}

// A killed tween does not run its completion callback; only Complete does that.
void Tween::Kill() {
    if (IsActive()) _state = State::Killed;
}

bool Tween::LinksAlive() const {
    return std::all_of(_links.begin(), _links.end(),
                       [](const Ref<const Object>& link) { return bool(link); });
}

void Tween::RunUpdate() const {
    if (_onUpdate) _onUpdate();
}

void Tween::Complete() {
    _state = State::Completed;
    if (_onComplete) _onComplete();
}

float Tween::Advance(float deltaTime) {
    if (_state != State::Playing) return deltaTime;
    // A dead link ends the tween before Begin or Move can run.
    if (!LinksAlive()) {
        _state = State::Killed;
        return deltaTime;
    }
    if (_delayLeft > 0) {
        // With 0.2 of delay left and a step of 0.5, the remaining 0.3 reaches Move in the same
        // call.
        const float waited = std::min(deltaTime, _delayLeft);
        _delayLeft -= waited;
        deltaTime -= waited;
        // A remainder within kTimeEpsilon counts as over, so rounding does not cost another step.
        if (_delayLeft > kTimeEpsilon) return 0;
        _delayLeft = 0;
    }
    if (!_begun) {
        _begun = true;
        Begin();
    }
    return Move(deltaTime);
}

} // namespace Zelvane::Platform::Tweening
