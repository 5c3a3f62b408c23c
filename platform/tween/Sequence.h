#pragma once
// A tween sequence: members (tweens, intervals, callbacks) run one after the
// other, each starting with the time the one before left over. The sequence's
// own delay comes first; its update callback runs after each of its steps and
// its completion once the last member has ended. Members run in their own eases;
// the sequence's ease is not used. A member killed from outside is skipped, and
// killing the sequence stops the running member where it is.

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace Zelvane::Platform::Tweening {

class Sequence final : public Tween {
public:
    static std::shared_ptr<Sequence> Create(std::weak_ptr<TweenSchedule> schedule);

    // Fails with an invalid-operation error for a tween that was played or
    // already belongs to a sequence.
    std::shared_ptr<Sequence> Append(const TweenHandle& tween);
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    std::shared_ptr<Sequence> AppendCallback(std::function<void()> callback);

    float duration() const override;

protected:
    float Move(float deltaTime) override;

private:
    explicit Sequence(std::weak_ptr<TweenSchedule> schedule) : Tween(std::move(schedule)) {}
    std::shared_ptr<Sequence> Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }

    std::vector<TweenHandle> _members;
    std::size_t _current = 0;
};

} // namespace Zelvane::Platform::Tweening
