/*
 * Plays drawn camera sequences through the picture tracker and checks what it reports over time,
 * first on the tracker alone, then through the camera backend, then through the engine's
 * tracked-image manager. Frames are rendered from known poses, so outlines and positions can be
 * held against the truth that was used to draw them. Time comes from the frame number and not from
 * a real clock, which lets removal delays be checked to the frame. Frames have to be fed in order,
 * because the tracker carries its state from one to the next.
 */
#include <algorithm>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include "SyntheticScene.h"
#include "VisionTestSupport.h"
#include "platform/ar/TrackedImageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/vision/CameraTrackingBackend.h"
#include "platform/vision/ImageTracker.h"

namespace Zelvane::Platform::Vision {
namespace {

using Kind = AR::TrackingObservation::Kind;
using Testing::SyntheticScene;
using Testing::ViewSettings;

// A double on purpose: frame 7 is at 7 / 30.0 = 0.233 s, where whole-number division would put the
// first thirty frames at 0.
constexpr double kFps = 30;

// Loads the library and the same pictures' pixels from one list, so an index means the same
// picture in both: images[1] is the picture the tracker reports as page-02-bridge.
class TrackingSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        library = Testing::DemoLibrary();
        for (const auto& picture : Testing::DemoPictures())
            images.push_back(cv::imread(picture.file.string()));
    }
    // The picture glides right and turns slowly; frames from `leaveAt` on show only the background.
    std::vector<cv::Mat> Glide(std::size_t picture, int frames, int leaveAt,
                               std::vector<Testing::GroundTruth>* truths = nullptr) const {
        // The truths are appended only for frames that hold the picture. They line up with the
        // frame numbers because the picture is there from frame 0, but the list is shorter than
        // the sequence when leaveAt is below frames.
        std::vector<cv::Mat> sequence;
        for (int i = 0; i < frames; ++i) {
            // The same seed for each frame keeps the background still, so only the picture moves.
            cv::Mat frame = scene.Background(7);
            if (i < leaveAt) {
                ViewSettings view;
                view.scale = 0.6;
                // Over 30 frames the centre goes from 0.4 to 0.574 of the frame width, about 3.8
                // pixels a frame at 640, while the roll reaches 14.5 degrees and the tilt 24.5.
                view.centre = {0.4 + 0.006 * i, 0.5};
                view.roll = 0.5 * i;
                view.tiltY = 10 + 0.5 * i;
                const auto truth = scene.Draw(frame, images[picture], 0.30, view, i);
                if (truths) truths->push_back(truth);
            }
            // Noise goes on after the drawing so that it covers picture and background alike;
            // seeding it with the frame number changes it from frame to frame yet repeats it from
            // run to run.
            SyntheticScene::Degrade(frame, {.noiseSigma = 2}, i);
            sequence.push_back(frame);
        }
        return sequence;
    }

    SyntheticScene scene{{640, 480}};
    std::shared_ptr<ReferenceLibrary> library;
    std::vector<cv::Mat> images;
};

TEST_F(TrackingSequenceTest, FollowsBetweenDetectionsAndKeepsTheOutlineOnThePicture) {
    std::vector<Testing::GroundTruth> truths;
    // leaveAt equals the frame count, so the picture never leaves and there is a truth for each of
    // the 30 frames.
    const auto frames = Glide(1, 30, 30, &truths);
    ImageTracker tracker(library, scene.intrinsics());
    int detections = 0;
    for (int i = 0; i < 30; ++i) {
        tracker.Process(frames[i], i / kFps);
        detections += tracker.lastFrameDetected();
        // An assertion that stops the test, since the next line reads the first entry and there
        // must be one.
        ASSERT_EQ(tracker.pictures().size(), 1u) << "frame " << i;
        const TrackedPicture& picture = tracker.pictures()[0];
        EXPECT_EQ(picture.name, "page-02-bridge");
        EXPECT_TRUE(picture.inView);
        EXPECT_EQ(picture.state, AR::TrackingState::Tracking) << "frame " << i;
        // Corners 0 and 2 are opposite, so the allowed error of 2% grows and shrinks with the size
        // of the picture in the frame.
        const double diagonal = cv::norm(truths[i].corners[2] - truths[i].corners[0]);
        for (int c = 0; c < 4; ++c)
            EXPECT_LT(cv::norm(picture.corners[c] - truths[i].corners[c]), 0.02 * diagonal) << "frame " << i;
    }
    // Recognised on the first frame, then mostly followed.
    EXPECT_LE(detections, 30 / TrackerSettings{}.detectionInterval + 2);

    // The smoothed pose ends near the true one: position within 2% of the distance.
    const auto& truth = truths.back().translation;
    const Vector3 position = tracker.pictures()[0].position;
    // The allowance on all three axes is a share of the depth truth[2], as x and y can be near
    // zero and would leave no room. The sign of y is turned because the truth is in camera axes
    // with y down, while the tracker's position has y up.
    EXPECT_NEAR(position.x, truth[0], 0.02 * truth[2]);
    EXPECT_NEAR(position.y, -truth[1], 0.02 * truth[2]);
    EXPECT_NEAR(position.z, truth[2], 0.02 * truth[2]);
}

TEST_F(TrackingSequenceTest, APictureThatLeavesIsLimitedThenRemovedAfterTheConfiguredTime) {
    TrackerSettings settings;
    settings.removeAfterSeconds = 0.2; // six frames at 30 fps
    ImageTracker tracker(library, scene.intrinsics(), settings);
    // The picture is in frames 0 to 7 and gone from frame 8 on.
    const auto frames = Glide(0, 20, 8);
    int removedAt = -1;
    // Stops at the first removal, so removedAt holds that frame; if nothing is removed it stays -1
    // and the last check fails.
    for (int i = 0; i < 20 && removedAt < 0; ++i) {
        tracker.Process(frames[i], i / kFps);
        if (!tracker.removed().empty()) {
            EXPECT_EQ(tracker.removed(), std::vector<std::string>{"page-01-embankment"});
            EXPECT_TRUE(tracker.pictures().empty());
            removedAt = i;
        } else if (i >= 8) {
            // Between leaving and removal the picture must still be listed, out of view and
            // Limited, so a tracker that dropped it at once would fail here.
            ASSERT_EQ(tracker.pictures().size(), 1u) << "frame " << i;
            EXPECT_FALSE(tracker.pictures()[0].inView);
            EXPECT_EQ(tracker.pictures()[0].state, AR::TrackingState::Limited) << "frame " << i;
        }
    }
    // Last seen at frame 7 (0.233 s): gone at the first frame 0.2 s later.
    EXPECT_EQ(removedAt, 13);
}

TEST_F(TrackingSequenceTest, TwoPicturesInViewAreEachReportedOnce) {
    std::vector<cv::Mat> frames;
    for (int i = 0; i < 12; ++i) {
        cv::Mat frame = scene.Background(3);
        // At the start, facing widths of 0.45 around 0.27 and 0.75 span 0.045 to 0.495 and 0.525
        // to 0.975 of the frame, so the second picture is not drawn over the first.
        scene.Draw(frame, images[2], 0.30, {.scale = 0.45, .tiltY = 15, .centre = {0.27 + 0.003 * i, 0.5}},
                   i);
        scene.Draw(frame, images[3], 0.30, {.scale = 0.45, .tiltY = -15, .centre = {0.75, 0.5 + 0.003 * i}},
                   i);
        frames.push_back(frame);
    }
    auto tracker = std::make_shared<ImageTracker>(library, scene.intrinsics());
    CameraTrackingBackend backend(std::make_unique<Testing::MemoryFrameSource>(frames, kFps), tracker);

    std::map<std::string, int> added, updated;
    for (int i = 0; i < 12; ++i) {
        std::set<std::string> names;
        // One poll is expected to use up one frame: twelve polls for twelve frames, and the
        // thirteenth, after the loop, finds nothing left.
        for (const auto& observation : backend.Poll()) {
            ASSERT_TRUE(observation.name);
            // insert gives false for a name already in the set, which is made anew for each poll,
            // so the same picture may come back in the next frame but not twice in this one.
            EXPECT_TRUE(names.insert(*observation.name).second)
                << "twice in one frame: " << *observation.name;
            EXPECT_NE(observation.kind, Kind::Removed);
            (observation.kind == Kind::Added ? added : updated)[*observation.name]++;
            if (observation.kind == Kind::Added) EXPECT_EQ(i, 0);
            EXPECT_TRUE(observation.position && observation.rotation);
        }
    }
    EXPECT_EQ(added, (std::map<std::string, int>{{"page-03-market", 1}, {"page-04-tower", 1}}));
    // The world holds still around one of them (the anchor); the other moves against it, so most frames
    // update it, whichever of the two anchors the world.
    EXPECT_GE(std::max(updated["page-03-market"], updated["page-04-tower"]), 5);
    EXPECT_TRUE(backend.Poll().empty()); // the source has ended
    EXPECT_FALSE(backend.running());
}

// The camera backend behind the tracking service: the event says added, then removed.
TEST_F(TrackingSequenceTest, TheServiceRaisesAddedAndRemovedFromCameraFrames) {
    TrackerSettings settings;
    // The picture is last drawn in frame 5, at 0.167 s, so its removal falls due around frame 8
    // and the 14 frames leave room for it.
    settings.removeAfterSeconds = 0.1;
    auto tracker = std::make_shared<ImageTracker>(library, scene.intrinsics(), settings);
    auto backend = std::make_shared<CameraTrackingBackend>(
        std::make_unique<Testing::MemoryFrameSource>(Glide(3, 14, 6), kFps), tracker);

    Engine engine;
    engine.log().setEchoToStderr(false);
    auto& manager = engine.scene().CreateObject("AR").AddComponent<AR::TrackedImageManager>();
    manager.setBackend(backend);
    std::vector<std::string> events;
    // Updates are not recorded, so the exact list below pins one add followed by one removal,
    // however many updates come between.
    manager.trackedImagesChanged.Subscribe([&](const AR::TrackedImagesChangedEventArgs& args) {
        for (auto* image : args.added) events.push_back("added " + *image->referenceImage().name);
        for (auto* image : args.removed) events.push_back("removed " + *image->referenceImage().name);
    });
    // Each tick advances the engine by one frame's time, with as many ticks as the source has
    // frames.
    for (int i = 0; i < 14; ++i) engine.Tick(1.0f / kFps);
    EXPECT_EQ(events, (std::vector<std::string>{"added page-04-tower", "removed page-04-tower"}));
    EXPECT_EQ(manager.Find("page-04-tower"), nullptr);
}

} // namespace
} // namespace Zelvane::Platform::Vision
