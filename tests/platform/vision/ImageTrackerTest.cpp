#include "platform/vision/ImageTracker.h"

#include <cmath>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "SyntheticScene.h"
#include "VisionTestSupport.h"

namespace Zelvane::Platform::Vision {
namespace {

using Testing::SyntheticScene;
using Testing::ViewSettings;

// Corners are compared index by index, so an outline in the right place but starting from another
// corner counts as a large error.
double CornerError(const std::array<cv::Point2f, 4>& a, const std::array<cv::Point2f, 4>& b) {
    double worst = 0;
    for (int i = 0; i < 4; ++i) worst = std::max(worst, double(cv::norm(a[i] - b[i])));
    return worst;
}

double Diagonal(const std::array<cv::Point2f, 4>& corners) {
    return std::max(cv::norm(corners[2] - corners[0]), cv::norm(corners[3] - corners[1]));
}

class RecognitionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        library = Testing::DemoLibrary();
        // The pictures must stand in the same order as in the library, because the test uses one
        // index for both.
        for (const auto& picture : Testing::DemoPictures())
            images.push_back(cv::imread(picture.file.string()));
    }
    static void TearDownTestSuite() {
        library.reset();
        images.clear();
    }
    ImageTracker DetectOnly() const {
        TrackerSettings settings;
        settings.follow = false;
        settings.removeAfterSeconds = 0; // every frame is judged on its own
        return ImageTracker(library, scene.intrinsics(), settings);
    }

    static inline std::shared_ptr<ReferenceLibrary> library;
    static inline std::vector<cv::Mat> images;
    SyntheticScene scene{{640, 480}};
};

// Views where the picture fills at least a fifth of the frame and is tilted at most
// 45 degrees, with blur, noise, brightness changes and partial occlusion.
TEST_F(RecognitionTest, RecognisesNearlyEveryFrameOfAModerateViewWithAnAccurateOutline) {
    cv::RNG rng(20240611);
    int frames = 0, correct = 0;
    double worstError = 0;
    std::string misses;
    for (std::size_t picture = 0; picture < images.size(); ++picture) {
        for (int i = 0; i < 25; ++i, ++frames) {
            ViewSettings view;
            view.scale = rng.uniform(0.45, 1.0);
            view.roll = rng.uniform(-180.0, 180.0);
            // The tilt is shared between the two axes by a random direction: 30 degrees at a
            // direction of 60 degrees gives 15 about X and about 26 about Y.
            const double tilt = rng.uniform(0.0, 45.0), direction = rng.uniform(0.0, 2 * CV_PI);
            view.tiltX = tilt * std::cos(direction);
            view.tiltY = tilt * std::sin(direction);
            view.centre = {rng.uniform(0.45, 0.55), rng.uniform(0.45, 0.55)};
            // Views take turns by i % 4: 0 has none of the three impairments, 1 is blurred, 2 is
            // noisy and 3 is partly covered, so they are never combined.
            view.blurSigma = i % 4 == 1 ? rng.uniform(0.5, 1.5) : 0;
            view.noiseSigma = i % 4 == 2 ? rng.uniform(2.0, 8.0) : 0;
            view.brightness = rng.uniform(0.6, 1.3);
            view.occlusion = i % 4 == 3 ? rng.uniform(0.1, 0.25) : 0;

            cv::Mat frame = scene.Background(frames);
            const auto truth = scene.Draw(frame, images[picture], 0.30, view, frames);
            SyntheticScene::Degrade(frame, view, frames);
            ImageTracker tracker = DetectOnly();
            tracker.Process(frame, 0);
            const auto& found = tracker.pictures();
            // A second reported picture makes the frame a miss, even when the right one is among
            // them.
            const bool right = found.size() == 1 && found[0].name == library->pictures()[picture].name;
            if (right) {
                // Dividing by the diagonal makes the limit independent of the picture's size in
                // the frame: for a diagonal of 400 pixels, 0.02 allows 8 pixels.
                const double error = CornerError(found[0].corners, truth.corners) / Diagonal(truth.corners);
                worstError = std::max(worstError, error);
                if (error < 0.02) ++correct;
            }
            if (!right)
                misses += " [" + library->pictures()[picture].name + " scale " + std::to_string(view.scale) +
                          " tilt " + std::to_string(tilt) + "]";
        }
    }
    // Over 100 frames at least 99 must be right, in name as well as outline.
    EXPECT_GE(correct, std::ceil(0.99 * frames)) << correct << " of " << frames << ", missed" << misses;
    EXPECT_LT(worstError, 0.02);
}

// A camera's resolution changes what a frame costs only by one resize: the outline
// comes back in the frame's own pixels, as accurate as at 640 px.
TEST_F(RecognitionTest, LargeFramesAreTrackedAtWorkingSizeWithOutlinesInTheirOwnPixels) {
    for (const cv::Size size : {cv::Size(640, 480), cv::Size(1280, 720), cv::Size(1920, 1080)}) {
        const SyntheticScene large(size);
        ImageTracker tracker(library, large.intrinsics());
        const double diagonal = std::hypot(size.width, size.height);
        double worst = 0;
        int shown = 0;
        for (int i = 0; i < 20; ++i) {
            cv::Mat frame = large.Background(3);
            const auto truth = large.Draw(
                frame, images[2], 0.30,
                {.scale = 0.5, .roll = 2.0 * i, .tiltY = 20, .centre = {0.45 + 0.005 * i, 0.5}}, i);
            SyntheticScene::Degrade(frame, {.noiseSigma = 2}, i);
            tracker.Process(frame, i / 30.0);
            ASSERT_LE(tracker.pictures().size(), 1u) << size;
            if (tracker.pictures().empty() || !tracker.pictures()[0].inView) continue;
            EXPECT_EQ(tracker.pictures()[0].name, library->pictures()[2].name);
            ++shown;
            worst = std::max(worst, CornerError(tracker.pictures()[0].corners, truth.corners) / diagonal);
        }
        EXPECT_EQ(shown, 20) << size;
        EXPECT_LT(worst, 0.005) << size;
    }
}

// A page printed stretched is either followed like any other or not shown at all: it
// is never found on every frame only to be refused by the follower on the next.
TEST_F(RecognitionTest, DetectionAndFollowingAcceptTheSameOutlines) {
    const struct {
        double stretch;
        bool shown;
    } cases[] = {{1.0, true}, {1.15, true}, {1.7, false}};
    for (const auto& c : cases) {
        cv::Mat stretched;
        cv::resize(images[1], stretched, {}, c.stretch, 1, cv::INTER_AREA);
        ImageTracker tracker(library, scene.intrinsics());
        int shown = 0, detected = 0;
        constexpr int kFrames = 30;
        for (int i = 0; i < kFrames; ++i) {
            cv::Mat frame = scene.Background(5);
            scene.Draw(frame, stretched, 0.30,
                       {.scale = 0.55, .tiltY = 10, .centre = {0.48 + 0.002 * i, 0.5}}, i);
            SyntheticScene::Degrade(frame, {.noiseSigma = 2}, i);
            tracker.Process(frame, i / 30.0);
            for (const TrackedPicture& picture : tracker.pictures()) shown += picture.inView;
            detected += tracker.lastFrameDetected();
        }
        if (c.shown) {
            EXPECT_EQ(shown, kFrames) << c.stretch;
            // Found once, then followed, with the regular detections between.
            EXPECT_LE(detected, kFrames / TrackerSettings{}.detectionInterval + 1) << c.stretch;
        } else {
            EXPECT_EQ(shown, 0) << c.stretch;
        }
    }
}

// In step, a detection made while a page is followed runs beside the frame thread and lands
// a fixed number of frames after the frame it looked at, however long it took: the frames
// it lands on, and every outline, repeat exactly from run to run.
TEST_F(RecognitionTest, ADetectionWhileFollowingLandsAFixedNumberOfFramesLater) {
    TrackerSettings settings;
    settings.pipelinedFrames = 4;
    const auto run = [&] {
        ImageTracker tracker(library, scene.intrinsics(), settings);
        std::vector<int> landed;
        std::vector<std::array<cv::Point2f, 4>> outlines;
        for (int i = 0; i < 40; ++i) {
            cv::Mat frame = scene.Background(7);
            scene.Draw(frame, images[2], 0.30, {.scale = 0.5, .tiltX = 15, .centre = {0.45 + 0.003 * i, 0.5}},
                       i);
            SyntheticScene::Degrade(frame, {.noiseSigma = 2}, i);
            tracker.Process(frame, i / 30.0);
            if (tracker.lastFrameDetected()) landed.push_back(i);
            EXPECT_EQ(tracker.pictures().size(), 1u) << "frame " << i;
            if (!tracker.pictures().empty()) outlines.push_back(tracker.pictures()[0].corners);
        }
        return std::pair(landed, outlines);
    };
    const auto [landed, outlines] = run();
    // Found on the first frame in step; then a detection is due every detectionInterval frames
    // while following and lands pipelinedFrames after it started.
    const int interval = settings.detectionInterval;
    EXPECT_EQ(landed, (std::vector<int>{0, interval + 4, 2 * interval + 4, 3 * interval + 4}));
    const auto [again, outlinesAgain] = run();
    EXPECT_EQ(again, landed);
    ASSERT_EQ(outlinesAgain.size(), outlines.size());
    for (std::size_t i = 0; i < outlines.size(); ++i)
        EXPECT_EQ(outlinesAgain[i], outlines[i]) << "frame " << i;
}

TEST_F(RecognitionTest, RecognisesNothingInFramesWithoutThePictures) {
    ImageTracker tracker = DetectOnly();
    int falseRecognitions = 0;
    for (int i = 0; i < 24; ++i) {
        const cv::Mat frame = i % 2 ? scene.Townscape(i) : scene.Background(1000 + i);
        tracker.Process(frame, i);
        for (const auto& picture : tracker.pictures()) falseRecognitions += picture.inView;
    }
    EXPECT_EQ(falseRecognitions, 0);
}

} // namespace
} // namespace Zelvane::Platform::Vision
