// The camera backend's handling of its source: the first frame read up front, a
// live source handing its last frame again, and a source that breaks mid-way.

#include "platform/vision/CameraTrackingBackend.h"

#include <gtest/gtest.h>

#include "SyntheticScene.h"
#include "VisionTestSupport.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {
namespace {

// Gives `good` frames of the background, then fails on every read.
class BreakingSource : public FrameSource {
public:
    BreakingSource(cv::Mat frame, int good) : _frame(std::move(frame)), _good(good) {}
    bool Read(Frame& frame) override {
        // Counted before the check, so the failing read is included: with three good frames, the
        // fourth read throws and names frame-4.
        ++reads;
        if (reads > _good)
            throw VisionException("Cannot read frame image 'frame-" + std::to_string(reads) + ".png'");
        frame.image = _frame;
        // Indices start at 0 and the times follow 30 frames a second, so the third read has index
        // 2 and time 2/30 s.
        frame.index = reads - 1;
        frame.timestamp = (reads - 1) / 30.0;
        return true;
    }
    std::string Describe() const override { return "test source"; }
    int reads = 0;

private:
    cv::Mat _frame;
    int _good;
};

// A live camera that must not wait: it hands its newest frame, index and all, until the test gives it
// another.
class LiveSource : public FrameSource {
public:
    bool Read(Frame& frame) override {
        frame.image = image;
        frame.index = index;
        frame.timestamp = index / 30.0;
        return true;
    }
    std::string Describe() const override { return "live test source"; }
    cv::Mat image;
    long index = 0;
};

class CameraTrackingBackendTest : public ::testing::Test {
protected:
    std::shared_ptr<ReferenceLibrary> library = Testing::DemoLibrary();
    Testing::SyntheticScene scene{{640, 480}};
};

TEST_F(CameraTrackingBackendTest, TheTrackerIsMadeForTheFirstFramesSizeAndThatFrameIsStillTracked) {
    cv::Mat frame = scene.Background(5);
    scene.Draw(frame, cv::imread(Testing::DemoPictures()[0].file.string()), 0.30, {.scale = 0.6}, 1);
    cv::Size seen;
    // The factory runs inside this constructor, after the first frame has been read, because the
    // tracker needs the frame's size. That is why `seen` can be checked before any Poll.
    CameraTrackingBackend backend(
        std::make_unique<Testing::MemoryFrameSource>(std::vector<cv::Mat>{frame}, 30), [&](cv::Size size) {
            seen = size;
            return std::make_shared<ImageTracker>(library, scene.intrinsics());
        });
    EXPECT_EQ(seen, cv::Size(640, 480));
    // The source holds a single frame and construction has already read it, so this Poll finds the
    // page only if the backend kept that frame.
    const auto observations = backend.Poll();
    ASSERT_EQ(observations.size(), 1u);
    EXPECT_EQ(observations[0].name, "page-01-embankment");
    // The source has run out. That is a normal end: nothing is observed and running turns false,
    // but no failure is recorded.
    EXPECT_TRUE(backend.Poll().empty());
    EXPECT_FALSE(backend.running());
    EXPECT_FALSE(backend.failure());
}

TEST_F(CameraTrackingBackendTest, AFrameHandedAgainIsNotTrackedAgain) {
    cv::Mat withPage = scene.Background(5);
    scene.Draw(withPage, cv::imread(Testing::DemoPictures()[0].file.string()), 0.30, {.scale = 0.5}, 1);
    auto source = std::make_unique<LiveSource>();
    LiveSource& live = *source;
    live.image = withPage;
    CameraTrackingBackend backend(std::move(source), [&](cv::Size) {
        return std::make_shared<ImageTracker>(library, scene.intrinsics());
    });
    ASSERT_EQ(backend.Poll().size(), 1u) << "the page comes into view";
    // The same frame again, its picture gone behind the camera's back: it is not looked at,
    // or the page would be reported out of view.
    live.image = scene.Background(5);
    EXPECT_TRUE(backend.Poll().empty());
    EXPECT_TRUE(backend.Poll().empty());
    live.index = 1;
    const auto lost = backend.Poll();
    ASSERT_EQ(lost.size(), 1u) << "a newer frame is tracked";
    EXPECT_EQ(lost[0].kind, AR::TrackingObservation::Kind::Updated);
    EXPECT_EQ(lost[0].state, AR::TrackingState::Limited);
}

TEST_F(CameraTrackingBackendTest, ASourceWithoutFramesFailsAtConstructionNamingIt) {
    const auto make = [&](cv::Size) { return std::make_shared<ImageTracker>(library, scene.intrinsics()); };
    try {
        CameraTrackingBackend backend(
            std::make_unique<Testing::MemoryFrameSource>(std::vector<cv::Mat>{}, 30), make);
        FAIL() << "no frames, yet made";
    } catch (const VisionException& error) {
        EXPECT_STREQ(error.what(), "The memory has no frames");
    }
}

TEST_F(CameraTrackingBackendTest, ASourceThatBreaksIsReportedOnceAndThenLeftAlone) {
    auto source = std::make_unique<BreakingSource>(scene.Background(2), 3);
    // Taken before the source is moved into the backend. Moving the unique_ptr hands over
    // ownership without relocating the object, so the read count stays reachable.
    BreakingSource& breaking = *source;
    CameraTrackingBackend backend(std::move(source), [&](cv::Size) {
        return std::make_shared<ImageTracker>(library, scene.intrinsics());
    });
    // The first Poll uses the frame read at construction and the next two read frames 2 and 3, so
    // the fourth Poll is the one that meets the failing read.
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(backend.Poll());
    EXPECT_THROW(backend.Poll(), VisionException);
    ASSERT_TRUE(backend.failure());
    EXPECT_EQ(*backend.failure(), "Cannot read frame image 'frame-4.png'");
    EXPECT_FALSE(backend.running());
    EXPECT_TRUE(backend.Poll().empty());
    // Still 4 after another Poll, so a source that has failed is not read again.
    EXPECT_EQ(breaking.reads, 4);
}

} // namespace
} // namespace Zelvane::Platform::Vision
