/*
 * Checks the easing curves, which map a progress from 0 to 1 onto an eased value, and the
 * conversion between an Ease and its name. One test walks a table of curves for the rules they
 * share, another feeds in progress outside the range, and a parameterized test compares single
 * points with known results.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace Zelvane::Platform::Tweening;

namespace {

// Kept by hand: a curve added to the enum is covered by the shared checks only once it is listed
// here.
constexpr Ease kAllEases[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndRoundTripsItsName) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(std::string(ToString(ease)));
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-6);
        // The start has a tolerance but the end must be exactly 1, so that a tween finishing on
        // any curve can land on its end value without a rounding error.
        EXPECT_EQ(Evaluate(ease, 1), 1);
        EXPECT_EQ(ParseEase(ToString(ease)), ease);
    }
    // Parsing is case-sensitive, and an unknown name gives an empty optional.
    EXPECT_FALSE(ParseEase("outquad").has_value());
}

TEST(Ease, ProgressOutsideZeroToOneIsClamped) {
    EXPECT_EQ(Evaluate(Ease::OutBack, -0.5f), Evaluate(Ease::OutBack, 0));
    // Without the clamp, squaring 7 would give 49.
    EXPECT_EQ(Evaluate(Ease::InQuad, 7), 1);
}

struct EasePoint {
    Ease ease;
    float progress;
    float expected;
};

class EaseAtPoint : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseAtPoint, MatchesTheCurve) {
    const EasePoint& point = GetParam();
    EXPECT_NEAR(Evaluate(point.ease, point.progress), point.expected, 1e-5) << ToString(point.ease);
}

// An Out curve mirrors its In curve, Out(p) = 1 - In(1 - p), so a pair adds up to 1 at the middle:
// 0.25 + 0.75 for quad, 0.234375 + 0.765625 for bounce. Back and elastic go below 0 and above 1
// there, which shows that progress is clamped but the result is not.
INSTANTIATE_TEST_SUITE_P(
    KnownValues, EaseAtPoint,
    ::testing::Values(
        EasePoint{Ease::Linear, 0.25f, 0.25f}, EasePoint{Ease::InQuad, 0.5f, 0.25f},
        EasePoint{Ease::OutQuad, 0.5f, 0.75f}, EasePoint{Ease::InOutQuad, 0.25f, 0.125f},
        EasePoint{Ease::InOutQuad, 0.75f, 0.875f}, EasePoint{Ease::InCubic, 0.5f, 0.125f},
        EasePoint{Ease::OutCubic, 0.5f, 0.875f}, EasePoint{Ease::InOutCubic, 0.25f, 0.0625f},
        EasePoint{Ease::InQuart, 0.5f, 0.0625f}, EasePoint{Ease::OutQuint, 0.5f, 0.96875f},
        EasePoint{Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)}, EasePoint{Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        EasePoint{Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2}, EasePoint{Ease::InExpo, 0.5f, 0.03125f},
        EasePoint{Ease::OutExpo, 0.5f, 0.96875f}, EasePoint{Ease::InOutExpo, 0.25f, 0.015625f},
        EasePoint{Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)}, EasePoint{Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        EasePoint{Ease::InBack, 0.5f, -0.0876975f}, EasePoint{Ease::OutBack, 0.5f, 1.0876975f},
        EasePoint{Ease::InElastic, 0.5f, -0.015625f}, EasePoint{Ease::OutElastic, 0.5f, 1.015625f},
        EasePoint{Ease::OutBounce, 0.5f, 0.765625f}, EasePoint{Ease::InBounce, 0.5f, 0.234375f},
        EasePoint{Ease::InOutBounce, 0.5f, 0.5f}));

} // namespace
