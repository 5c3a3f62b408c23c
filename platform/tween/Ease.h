#pragma once
// Ease curves: pure functions from progress 0..1 to eased progress, 0 at 0 and
// 1 at 1 (back and elastic pass outside 0..1 on the way).

#include <optional>
#include <string_view>

namespace Zelvane::Platform::Tweening {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease of every tween that sets none, and of ease fields left unset.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress outside 0..1 is clamped first.
float Evaluate(Ease ease, float progress);

// Names as written in authored content ("OutQuad", ...).
std::string_view ToString(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

} // namespace Zelvane::Platform::Tweening
