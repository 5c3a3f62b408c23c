/*
 * Plays its members in order: Move gives the current member the time at hand and passes what it
 * hands back to the next one. Pauses and callbacks are Interval tweens, so the loop treats them
 * like other members.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/core/Errors.h"

namespace Zelvane::Platform::Tweening {

namespace {

// A pause of a fixed length; as a member it keeps the next one waiting.
class Interval final : public Tween {
public:
    static TweenHandle Create(float seconds) { return TweenHandle(new Interval(seconds)); }
    float duration() const override { return _duration; }

protected:
    float Move(float deltaTime) override {
        // With 0.3 left and a step of 0.5, 0.3 is used and 0.2 goes back to the sequence for the
        // next member.
        const float used = std::min(deltaTime, _duration - _elapsed);
        _elapsed += used;
        RunUpdate();
        if (_duration - _elapsed > kTimeEpsilon) return 0;
        Complete();
        return deltaTime - used;
    }

private:
    explicit Interval(float seconds) : Tween({}), _duration(std::max(0.0f, seconds)) {}
    float _duration;
    float _elapsed = 0;
};

} // namespace

std::shared_ptr<Sequence> Sequence::Create(std::weak_ptr<TweenSchedule> schedule) {
    return std::shared_ptr<Sequence>(new Sequence(std::move(schedule)));
}

std::shared_ptr<Sequence> Sequence::Append(const TweenHandle& tween) {
    if (!tween || tween->_member || tween->_state != State::Idle || tween.get() == this)
        throw InvalidOperationException("Only an idle tween that belongs to no sequence can be appended");
    // Play ignores members, so the schedule does not advance this tween alongside the sequence.
    tween->_member = true;
    _members.push_back(tween);
    return Self();
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    return Append(Interval::Create(seconds));
}

std::shared_ptr<Sequence> Sequence::AppendCallback(std::function<void()> callback) {
    // A zero-length interval completes on its first step, which runs the callback.
    TweenHandle call = Interval::Create(0);
    call->OnComplete(std::move(callback));
    return Append(call);
}

float Sequence::duration() const {
    float total = 0;
    for (const TweenHandle& member : _members) total += member->delay() + member->duration();
    return total;
}

float Sequence::Move(float deltaTime) {
    while (_current < _members.size()) {
        Tween& member = *_members[_current];
        member.StartAsMember();
        deltaTime = member.Advance(deltaTime);
        if (!IsPlaying()) return 0; // a member's callback paused or killed the sequence
        // The member has not ended, so the next step comes back to it.
        if (member.IsActive()) {
            RunUpdate();
            return 0;
        }
        ++_current;
    }
    RunUpdate();
    // Asked again because the update callback may have paused or killed the sequence.
    if (IsPlaying()) Complete();
    return deltaTime;
}

} // namespace Zelvane::Platform::Tweening
