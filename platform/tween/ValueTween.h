#pragma once
// A tween of one value read through a getter and written through a setter: the
// building block of every property tween (floats, vectors, colours, material floats).

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace Zelvane::Platform::Tweening {

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

template <class T> class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    // Use the factories of Tweens.h; `target`, when given, is the object the
    // getter and setter reach, and the tween ends quietly once it is destroyed.
    static std::shared_ptr<ValueTween> Create(std::weak_ptr<TweenSchedule> schedule, Getter getter,
                                              Setter setter, T end, float duration, const Object* target) {
        auto made = std::shared_ptr<ValueTween>(
            new ValueTween(std::move(schedule), std::move(getter), std::move(setter), end, duration));
        if (target) made->AddLink(*target);
        return made;
    }

    float duration() const override { return _duration; }
    T startValue() const { return _start; }
    T endValue() const { return _end; }

protected:
    void Begin() override { _start = _getter(); }

    float Move(float deltaTime) override {
        const float used = std::min(deltaTime, _duration - _elapsed);
        _elapsed += used;
        const bool landed = _duration - _elapsed <= kTimeEpsilon;
        if (landed) _elapsed = _duration;
        _setter(landed ? _end : Lerp(_start, _end, Evaluate(ease(), _elapsed / _duration)));
        RunUpdate();
        if (!landed || !IsPlaying()) return landed ? deltaTime - used : 0;
        Complete();
        return deltaTime - used;
    }

private:
    ValueTween(std::weak_ptr<TweenSchedule> schedule, Getter getter, Setter setter, T end, float duration)
        : Tween(std::move(schedule)), _getter(std::move(getter)), _setter(std::move(setter)), _end(end),
          _duration(std::max(0.0f, duration)) {}

    Getter _getter;
    Setter _setter;
    T _start{};
    T _end;
    float _duration;
    float _elapsed = 0;
};

} // namespace Zelvane::Platform::Tweening
