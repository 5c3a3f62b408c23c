#pragma once
// A tween: something that moves over a duration, after an optional start delay,
// stepped by the tween runner with the frame's scaled time.
//
// Life of a tween: made idle; Play() hands it to the runner; it waits out its
// delay, then begins (a value tween reads its start value here, not when made),
// moves, runs its update callback after every step and its completion callback
// once it lands on its end. Pause() holds it, Play() resumes it, Kill() ends it
// without completing. A tween whose target or link is destroyed ends quietly:
// no further value is written and no callback runs. Handles are shared, so a
// handle to an ended tween stays safe and reads as not playing.
//
// Timing: Advance(dt) uses what it needs of dt and hands back the rest, so a
// sequence starts its next member with the time the last one left over and never
// drifts; a long frame finishes a tween and passes the remainder on. A tween of
// duration 0 lands on its first step after its delay.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenFacts.h"

namespace Zelvane::Platform::Tweening {

class Tween;
class TweenRunner;
struct TweenSchedule;
using TweenHandle = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    TweenHandle SetEase(Ease ease);
    TweenHandle SetDelay(float seconds);
    TweenHandle OnUpdate(std::function<void()> callback);
    TweenHandle OnComplete(std::function<void()> callback);
    // The tween also ends quietly once `owner` is destroyed: link it to the
    // component whose fields its callbacks touch.
    TweenHandle SetLink(const Object& owner);
    // What the tween moves, announced by the runner when it starts and ends.
    TweenHandle SetFacts(TweenFacts facts);

    // Starts an idle tween or resumes a paused one; does nothing to an ended
    // tween or to a member of a sequence, which its sequence runs.
    TweenHandle Play();
    void Pause();
    // Ends the tween where it is, without completing it.
    void Kill();

    // Started, not paused and not ended (also while waiting out its delay).
    bool IsPlaying() const { return _state == State::Playing; }
    // Not yet ended: idle, playing or paused.
    bool IsActive() const {
        return _state == State::Idle || _state == State::Playing || _state == State::Paused;
    }
    bool IsComplete() const { return _state == State::Completed; }

    Ease ease() const { return _ease; }
    float delay() const { return _delay; }
    // Seconds of movement, the delay not included.
    virtual float duration() const = 0;
    const std::optional<TweenFacts>& facts() const { return _facts; }
    // The whole wait before the movement: the facts' lead-in and the delay.
    float Wait() const { return (_facts ? _facts->leadIn : 0) + _delay; }

    // Moves a playing tween by `deltaTime` seconds and returns the part it did not use.
    float Advance(float deltaTime);

protected:
    explicit Tween(std::weak_ptr<TweenSchedule> schedule) : _schedule(std::move(schedule)) {}

    // Once, when the delay is over; a value tween reads its start value here.
    virtual void Begin() {}
    // Moves a begun tween; returns the unused part of `deltaTime`. Calls
    // RunUpdate() after each step and Complete() when it lands.
    virtual float Move(float deltaTime) = 0;

    void RunUpdate() const;
    void Complete();
    // Keeps this tween alive-checked through `object` (its target).
    void AddLink(const Object& object) { _links.emplace_back(&object); }

    // Time differences below this count as none: frame times are 32-bit floats,
    // and three frames of 0.1 s must finish a tween of 0.3 s.
    static constexpr float kTimeEpsilon = 1e-5f;

private:
    friend class Sequence;
    enum class State { Idle, Playing, Paused, Completed, Killed };

    bool LinksAlive() const;
    // Run by a sequence when it reaches this member.
    void StartAsMember() {
        if (_state == State::Idle) _state = State::Playing;
    }

    std::weak_ptr<TweenSchedule> _schedule;
    State _state = State::Idle;
    Ease _ease = kDefaultEase;
    float _delay = 0;
    float _delayLeft = 0;
    bool _begun = false;
    bool _scheduled = false;
    bool _member = false;
    std::function<void()> _onUpdate;
    std::function<void()> _onComplete;
    std::vector<Ref<const Object>> _links;
    std::optional<TweenFacts> _facts;
};

} // namespace Zelvane::Platform::Tweening
