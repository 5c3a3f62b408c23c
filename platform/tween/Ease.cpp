/*
 * Holds the easing curves in one table, where each row ties an enum value to its authored name and
 * its formula. Evaluate clamps the progress and finds the curve by enum value, ToString reads the
 * name from the same row, and ParseEase searches the rows by name. Nothing here keeps state
 * between calls.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace Zelvane::Platform::Tweening {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Sets how far the back curves overshoot: with this value OutBack peaks at about 1.1.
constexpr float kBack = 1.70158f;
// InOutBack halves each side's curve. The larger factor raises the overshoot to about 0.2 first,
// so about 0.1 is left after halving.
constexpr float kBackInOut = kBack * 1.525f;
// Applied to progress times 10, so one full swing takes 3 / 10 = 0.3 of the tween.
constexpr float kElastic = 2 * kPi / 3;
// Applied to progress times 20, so one full swing takes 4.5 / 20 = 0.225 of the tween.
constexpr float kElasticInOut = 2 * kPi / 4.5f;

float Pow(float base, float exponent) { return std::pow(base, exponent); }

// Four parabolas that meet at height 1; n is d squared, so the first reaches 1 exactly at t = 1 /
// d. Each later one is shifted to its own low point and lifted. For t = 0.5 the second applies: t
// becomes about -0.0455, and n * t * t + 0.75 gives about 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    // The comma operator shifts t first, then returns the value to its right.
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

// The curve is a plain function pointer, to which captureless lambdas convert, so the table can be
// a compile-time constant.
struct Entry {
    Ease ease;
    std::string_view name;
    float (*curve)(float);
};

// In enum order, so the table is indexed by the enum's value.
constexpr Entry kTable[] = {
    {Ease::Linear, "Linear", [](float t) { return t; }},
    {Ease::InSine, "InSine", [](float t) { return 1 - std::cos(t * kPi / 2); }},
    {Ease::OutSine, "OutSine", [](float t) { return std::sin(t * kPi / 2); }},
    {Ease::InOutSine, "InOutSine", [](float t) { return -(std::cos(kPi * t) - 1) / 2; }},
    {Ease::InQuad, "InQuad", [](float t) { return t * t; }},
    {Ease::OutQuad, "OutQuad", [](float t) { return 1 - (1 - t) * (1 - t); }},
    {Ease::InOutQuad, "InOutQuad", [](float t) { return t < 0.5f ? 2 * t * t : 1 - Pow(-2 * t + 2, 2) / 2; }},
    {Ease::InCubic, "InCubic", [](float t) { return t * t * t; }},
    {Ease::OutCubic, "OutCubic", [](float t) { return 1 - Pow(1 - t, 3); }},
    {Ease::InOutCubic, "InOutCubic",
     [](float t) { return t < 0.5f ? 4 * t * t * t : 1 - Pow(-2 * t + 2, 3) / 2; }},
    {Ease::InQuart, "InQuart", [](float t) { return Pow(t, 4); }},
    {Ease::OutQuart, "OutQuart", [](float t) { return 1 - Pow(1 - t, 4); }},
    {Ease::InOutQuart, "InOutQuart",
     [](float t) { return t < 0.5f ? 8 * Pow(t, 4) : 1 - Pow(-2 * t + 2, 4) / 2; }},
    {Ease::InQuint, "InQuint", [](float t) { return Pow(t, 5); }},
    {Ease::OutQuint, "OutQuint", [](float t) { return 1 - Pow(1 - t, 5); }},
    {Ease::InOutQuint, "InOutQuint",
     [](float t) { return t < 0.5f ? 16 * Pow(t, 5) : 1 - Pow(-2 * t + 2, 5) / 2; }},
    {Ease::InExpo, "InExpo", [](float t) { return t == 0 ? 0 : Pow(2, 10 * t - 10); }},
    {Ease::OutExpo, "OutExpo", [](float t) { return t == 1 ? 1 : 1 - Pow(2, -10 * t); }},
    {Ease::InOutExpo, "InOutExpo",
     [](float t) {
         // At 0 the formula would give 2^-10 / 2, about 0.0005, so the ends are returned as they
         // are.
         if (t == 0 || t == 1) return t;
         return t < 0.5f ? Pow(2, 20 * t - 10) / 2 : (2 - Pow(2, -20 * t + 10)) / 2;
     }},
    {Ease::InCirc, "InCirc", [](float t) { return 1 - std::sqrt(1 - t * t); }},
    {Ease::OutCirc, "OutCirc", [](float t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
    {Ease::InOutCirc, "InOutCirc",
     [](float t) {
         // Each half is a quarter circle at half size: t = 0.25 gives (1 - sqrt(0.75)) / 2, about
         // 0.067.
         return t < 0.5f ? (1 - std::sqrt(1 - Pow(2 * t, 2))) / 2
                         : (std::sqrt(1 - Pow(-2 * t + 2, 2)) + 1) / 2;
     }},
    {Ease::InBack, "InBack", [](float t) { return (kBack + 1) * t * t * t - kBack * t * t; }},
    {Ease::OutBack, "OutBack",
     [](float t) { return 1 + (kBack + 1) * Pow(t - 1, 3) + kBack * Pow(t - 1, 2); }},
    {Ease::InOutBack, "InOutBack",
     [](float t) {
         return t < 0.5f ? (Pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                         : (Pow(2 * t - 2, 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
     }},
    {Ease::InElastic, "InElastic",
     [](float t) {
         // At 0 the formula would give about -0.0005 instead of 0.
         if (t == 0 || t == 1) return t;
         return -Pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElastic);
     }},
    {Ease::OutElastic, "OutElastic",
     [](float t) {
         if (t == 0 || t == 1) return t;
         return Pow(2, -10 * t) * std::sin((t * 10 - 0.75f) * kElastic) + 1;
     }},
    {Ease::InOutElastic, "InOutElastic",
     [](float t) {
         if (t == 0 || t == 1) return t;
         // Both halves use the same sine; its swing grows up to the middle and fades after it.
         return t < 0.5f ? -(Pow(2, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                         : (Pow(2, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2 + 1;
     }},
    {Ease::InBounce, "InBounce", [](float t) { return 1 - OutBounce(1 - t); }},
    {Ease::OutBounce, "OutBounce", OutBounce},
    {Ease::InOutBounce, "InOutBounce",
     [](float t) { return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2; }},
};

// InOutBounce must stay the last enum value, because the expected row count is taken from it.
static_assert(std::size(kTable) == static_cast<std::size_t>(Ease::InOutBounce) + 1);
// The count alone would miss two swapped rows, which would make Find return the wrong curve.
static_assert([] {
    for (std::size_t i = 0; i < std::size(kTable); ++i)
        if (static_cast<std::size_t>(kTable[i].ease) != i) return false;
    return true;
}());

// A value outside the enum falls back to the default ease; a negative one turns into a huge index
// and takes the same path.
const Entry& Find(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    return index < std::size(kTable) ? kTable[index] : kTable[static_cast<std::size_t>(kDefaultEase)];
}

} // namespace

float Evaluate(Ease ease, float progress) {
    // Clamping also keeps the circ curves from a negative square root: at 1.1, 1 - t * t would be
    // -0.21 and the result NaN.
    const float t = std::clamp(progress, 0.0f, 1.0f);
    // Curves that land near 1 by arithmetic land on it exactly, so a finished tween sits on its end value.
    return t == 1 ? 1 : Find(ease).curve(t);
}

std::string_view ToString(Ease ease) { return Find(ease).name; }

// The match is exact and case-sensitive; for an unknown name the caller chooses the fallback.
std::optional<Ease> ParseEase(std::string_view name) {
    for (const Entry& entry : kTable)
        if (entry.name == name) return entry.ease;
    return std::nullopt;
}

} // namespace Zelvane::Platform::Tweening
