// A library of a thousand pictures: one of them held up to the camera is found and
// followed, and nothing else is taken for it.

#include <gtest/gtest.h>

#include "GeneratedLibrary.h"
#include "SyntheticScene.h"
#include "platform/vision/ImageTracker.h"
#include "platform/vision/ReferenceIndex.h"

namespace Zelvane::Platform::Vision {
namespace {

using Testing::SyntheticScene;

constexpr int kPictures = 1000;
constexpr int kShown = 617;

TEST(LibraryScaleTest, OnePictureOfAThousandIsFoundAndFollowedAndNoOtherIsReported) {
    const auto library = Testing::GeneratedLibrary(ZELVANE_TEST_DATA_DIR "/library-1000", kPictures);
    ASSERT_EQ(library->pictures().size(), std::size_t(kPictures));
    EXPECT_GT(library->index().features(), std::size_t(kPictures) * 300);

    SyntheticScene scene({640, 480});
    const cv::Mat shown = Testing::GeneratedPicture(kShown);
    ImageTracker tracker(library, scene.intrinsics());
    const double diagonal = std::hypot(640.0, 480.0);
    int inView = 0, found = 0;
    double worst = 0;
    for (int i = 0; i < 40; ++i) {
        cv::Mat frame = scene.Background(40);
        // Out of view for the first and last five frames, gliding and turning between.
        const bool present = i >= 5 && i < 35;
        Testing::GroundTruth truth;
        if (present)
            truth = scene.Draw(frame, shown, 0.2,
                               {.scale = 0.5 + 0.004 * i,
                                .roll = 1.5 * i,
                                .tiltY = 25.0 - i,
                                .centre = {0.4 + 0.005 * i, 0.5}},
                               i);
        SyntheticScene::Degrade(frame, {.noiseSigma = 2}, i);
        tracker.Process(frame, i / 30.0);
        inView += present;
        for (const TrackedPicture& picture : tracker.pictures()) {
            if (!picture.inView) continue;
            ASSERT_TRUE(present) << "frame " << i << ": " << picture.name;
            ASSERT_EQ(picture.name, Testing::GeneratedName(kShown)) << "frame " << i;
            ++found;
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, double(cv::norm(picture.corners[c] - truth.corners[c])) / diagonal);
        }
    }
    EXPECT_GE(found, std::ceil(0.95 * inView));
    EXPECT_LT(worst, 0.01);

    // A second start reads every picture's features back from the cache.
    const auto again = Testing::GeneratedLibrary(ZELVANE_TEST_DATA_DIR "/library-1000", kPictures);
    EXPECT_TRUE(std::all_of(again->pictures().begin(), again->pictures().end(),
                            [](const ReferencePicture& picture) { return picture.fromCache; }));
}

} // namespace
} // namespace Zelvane::Platform::Vision
