#include "platform/vision/OneEuroFilter.h"

#include <cmath>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

namespace Zelvane::Platform::Vision {
namespace {

// Jitter on a still value is damped hard; a fast move is followed with little lag.
TEST(OneEuroFilterTest, DampsJitterWhileStillAndFollowsFastMoves) {
    OneEuroFilter filter(1.0, 2.0);
    cv::RNG rng(3);
    double rawSpread = 0, filteredSpread = 0;
    for (int i = 0; i < 120; ++i) {
        const double raw = 1.0 + rng.gaussian(0.01);
        const double filtered = filter.Filter(raw, i / 60.0);
        if (i >= 30) {
            rawSpread += std::abs(raw - 1.0);
            filteredSpread += std::abs(filtered - 1.0);
        }
    }
    EXPECT_LT(filteredSpread, rawSpread / 3);

    // Moving at 1 unit per second: after a third of a second the lag stays small.
    double filtered = 0;
    for (int i = 0; i <= 20; ++i) filtered = filter.Filter(1.0 + i / 60.0, 2 + i / 60.0);
    EXPECT_NEAR(filtered, 1.0 + 20 / 60.0, 0.05);

    filter.Reset();
    EXPECT_EQ(filter.Filter(5, 10), 5); // a fresh start takes the first value as it is
}

} // namespace
} // namespace Zelvane::Platform::Vision
