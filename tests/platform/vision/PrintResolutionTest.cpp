// Print-resolution pages seen the way a hand-held phone sees them: entering from an
// edge, tilting to 60 degrees, shaking, in dim light, moving away until small, coming
// close, partly covered by a hand; and frames of other pictures. Every frame has its
// exact ground truth.

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "PrintedPages.h"
#include "SyntheticScene.h"
#include "platform/vision/ImageTracker.h"

namespace Zelvane::Platform::Vision {
namespace {

using Testing::GroundTruth;
using Testing::SyntheticScene;
using Testing::ViewSettings;

constexpr double kFps = 30;

struct Shot {
    cv::Mat frame;
    std::optional<GroundTruth> truth; // none: the page is not in the frame
};

// One kind of hand-held movement: the view of frame i of n, and what else happens to the frame.
struct Movement {
    const char* name;
    int frames;
    std::function<ViewSettings(double t)> view; // t from 0 to 1 over the sequence
    std::function<void(cv::Mat& frame, double t, const GroundTruth& truth)> after = nullptr;
};

double Area(const std::array<cv::Point2f, 4>& c) {
    double area = 0;
    for (int i = 0; i < 4; ++i) area += double(c[i].x) * c[(i + 1) % 4].y - double(c[(i + 1) % 4].x) * c[i].y;
    return std::abs(area) / 2;
}

bool FullyInView(const std::array<cv::Point2f, 4>& c, cv::Size frame) {
    return std::all_of(c.begin(), c.end(), [&](const cv::Point2f& p) {
        return p.x >= 0 && p.y >= 0 && p.x < frame.width && p.y < frame.height;
    });
}

double CornerError(const std::array<cv::Point2f, 4>& a, const std::array<cv::Point2f, 4>& b) {
    double worst = 0;
    for (int i = 0; i < 4; ++i) worst = std::max(worst, double(cv::norm(a[i] - b[i])));
    return worst;
}

const std::vector<Movement>& Movements() {
    static const std::vector<Movement> movements{
        {"enters from the left edge", 30,
         [](double t) {
             return ViewSettings{.scale = 0.55,
                                 .roll = 4,
                                 .tiltY = 15,
                                 .centre = {std::min(0.5, -0.3 + 1.3 * t), 0.5},
                                 .noiseSigma = 2};
         }},
        {"tilts to 60 degrees", 30,
         [](double t) { return ViewSettings{.scale = 0.6, .roll = -6, .tiltX = 60 * t, .noiseSigma = 2}; }},
        {"shakes with motion blur", 30,
         [](double t) {
             return ViewSettings{.scale = 0.55,
                                 .roll = 10 * std::sin(9 * t),
                                 .tiltY = 20,
                                 .centre = {0.5 + 0.05 * std::sin(12 * t), 0.5 + 0.03 * std::cos(10 * t)},
                                 .motionBlur = 5 + 7 * std::abs(std::sin(12 * t)),
                                 .motionAngle = 180 * t,
                                 .noiseSigma = 2};
         }},
        {"in dim light", 30,
         [](double t) {
             return ViewSettings{.scale = 0.55, .tiltY = -20, .centre = {0.5 + 0.1 * t, 0.5}};
         },
         [](cv::Mat& frame, double t, const GroundTruth&) {
             // The whole scene darkens to a fifth; the camera's gain brings noise with it.
             const double light = 1 - 0.8 * t;
             frame.convertTo(frame, -1, light);
             SyntheticScene::Degrade(frame, {.noiseSigma = 2 + 5 * t}, std::uint64_t(t * 1000));
         }},
        {"moves away until small", 36,
         [](double t) {
             return ViewSettings{
                 .scale = 0.5 * std::pow(0.2, t), .tiltY = 10, .centre = {0.5, 0.5}, .noiseSigma = 2};
         }},
        {"comes close", 30,
         [](double t) {
             return ViewSettings{
                 .scale = 0.6 * std::pow(2.5, t), .tiltX = 10, .centre = {0.5, 0.5}, .noiseSigma = 2};
         }},
        {"is partly covered by a hand", 30,
         [](double) { return ViewSettings{.scale = 0.6, .tiltY = 12, .noiseSigma = 2}; },
         [](cv::Mat& frame, double t, const GroundTruth& truth) {
             // The hand slides in from the right over up to a third of the page, then back out.
             const cv::Point2f right = (truth.corners[1] + truth.corners[2]) / 2;
             const double width = cv::norm(truth.corners[1] - truth.corners[0]);
             const double reach = 0.45 * width * std::sin(std::numbers::pi * t);
             SyntheticScene::DrawHand(frame, {right.x + 0.2 * width - reach, right.y + 0.15 * width},
                                      0.45 * width, -70);
         }},
    };
    return movements;
}

class PrintResolutionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pages = Testing::MakePrintedPages();
        library = std::make_shared<ReferenceLibrary>();
        for (const auto& page : pages) library->Add(page.name, page.image, page.widthMetres);
    }
    static void TearDownTestSuite() {
        library.reset();
        pages.clear();
    }

    std::vector<Shot> Film(const Movement& movement, std::size_t page, std::uint64_t seed) const {
        std::vector<Shot> shots;
        for (int i = 0; i < movement.frames; ++i) {
            const double t = movement.frames > 1 ? double(i) / (movement.frames - 1) : 0;
            Shot shot{scene.Background(seed), {}};
            const ViewSettings view = movement.view(t);
            const GroundTruth truth =
                scene.Draw(shot.frame, pages[page].image, pages[page].widthMetres, view, i);
            SyntheticScene::Degrade(shot.frame, view, seed * 100 + i);
            if (movement.after) movement.after(shot.frame, t, truth);
            const auto& c = truth.corners;
            const bool anyInView = std::any_of(c.begin(), c.end(), [&](const cv::Point2f& p) {
                return p.x >= 0 && p.y >= 0 && p.x < shot.frame.cols && p.y < shot.frame.rows;
            });
            if (anyInView || Area(c) > 0.5 * shot.frame.total()) shot.truth = truth;
            shots.push_back(std::move(shot));
        }
        return shots;
    }

    static inline std::vector<Testing::PrintedPage> pages;
    static inline std::shared_ptr<ReferenceLibrary> library;
    SyntheticScene scene{{640, 480}};
};

TEST_F(PrintResolutionTest, HandHeldSequencesAreRecognisedWithOutlinesThatStayOnThePage) {
    const double diagonal = std::hypot(640.0, 480.0);
    std::ostringstream report;
    int required = 0, recognised = 0, falseReports = 0;
    double worstError = 0;
    std::uint64_t seed = 1;
    for (const Movement& movement : Movements()) {
        int movementRequired = 0, movementRecognised = 0;
        double movementWorst = 0;
        // Each movement with two of the pages, one screen picture and one made one.
        for (std::size_t page : {seed % 4, 4 + seed % 4}) {
            ImageTracker tracker(library, scene.intrinsics());
            const auto shots = Film(movement, page, seed++);
            for (std::size_t i = 0; i < shots.size(); ++i) {
                tracker.Process(shots[i].frame, i / kFps);
                const TrackedPicture* shown = nullptr;
                for (const TrackedPicture& picture : tracker.pictures()) {
                    if (!picture.inView) continue;
                    if (picture.name == pages[page].name && shots[i].truth)
                        shown = &picture;
                    else
                        ++falseReports;
                }
                if (!shots[i].truth) continue;
                const auto& truth = shots[i].truth->corners;
                const bool mustFind =
                    FullyInView(truth, scene.frameSize()) && Area(truth) >= 0.2 * scene.frameSize().area();
                movementRequired += mustFind;
                movementRecognised += mustFind && shown;
                if (shown)
                    movementWorst = std::max(movementWorst, CornerError(shown->corners, truth) / diagonal);
            }
        }
        report << movement.name << ": " << movementRecognised << " of " << movementRequired
               << " recognised, worst corner " << 100 * movementWorst << "% of the diagonal\n";
        required += movementRequired;
        recognised += movementRecognised;
        worstError = std::max(worstError, movementWorst);
    }
    std::cout << report.str();
    EXPECT_GE(recognised, std::ceil(0.95 * required)) << report.str();
    EXPECT_LT(worstError, 0.01) << report.str();
    EXPECT_EQ(falseReports, 0) << report.str();
}

TEST_F(PrintResolutionTest, NothingIsRecognisedInFramesOfOtherPictures) {
    // Other print-size pictures on paper, streets of windows and plain clutter.
    std::vector<cv::Mat> strangers;
    for (int i = 0; i < 3; ++i) {
        cv::Mat picture = Testing::MakePicture({2800, 2000}, 5000 + i);
        Testing::PrintOnPaper(picture, 6000 + i);
        strangers.push_back(picture);
    }
    TrackerSettings settings;
    settings.follow = false;
    ImageTracker tracker(library, scene.intrinsics(), settings);
    int reports = 0;
    for (int i = 0; i < 24; ++i) {
        cv::Mat frame = i % 3 == 1 ? scene.Townscape(i) : scene.Background(300 + i);
        if (i % 3 == 0)
            scene.Draw(frame, strangers[i / 3 % 3], 0.3, {.scale = 0.5 + 0.02 * i, .tiltY = 2.0 * i - 20}, i);
        tracker.Process(frame, i / kFps);
        for (const auto& picture : tracker.pictures()) reports += picture.inView;
    }
    EXPECT_EQ(reports, 0);
}

// The frame thread never waits: a detection started on one frame lands on a later one,
// carried forward to that frame.
TEST_F(PrintResolutionTest, ABackgroundDetectionLandsOnALaterFrameWithoutHoldingItUp) {
    TrackerSettings settings;
    settings.detectInBackground = true;
    const Movement& entering = Movements()[0];
    const auto shots = Film(entering, 5, 77);

    ImageTracker tracker(library, scene.intrinsics(), settings);
    tracker.Process(shots[25].frame, 0);
    EXPECT_TRUE(tracker.pictures().empty()); // started, not waited for
    tracker.WaitForDetection();
    tracker.Process(shots[26].frame, 1 / kFps);
    ASSERT_EQ(tracker.pictures().size(), 1u);
    EXPECT_TRUE(tracker.lastFrameDetected());
    EXPECT_EQ(tracker.pictures()[0].name, pages[5].name);
    EXPECT_LT(CornerError(tracker.pictures()[0].corners, shots[26].truth->corners), 0.01 * 800);

    // Frames at a camera's pace, the page held still at the end: whatever is shown is on
    // the page, and the page is shown once a detection has had time to land.
    ImageTracker running(library, scene.intrinsics(), settings);
    int shown = 0;
    const auto process = [&](std::size_t i) {
        const Shot& shot = shots[std::min(i, shots.size() - 1)];
        running.Process(shot.frame, i / kFps);
        for (const auto& picture : running.pictures()) {
            if (!picture.inView) continue;
            ASSERT_TRUE(shot.truth);
            EXPECT_EQ(picture.name, pages[5].name);
            EXPECT_LT(CornerError(picture.corners, shot.truth->corners), 0.01 * 800) << "frame " << i;
            ++shown;
        }
    };
    const auto start = std::chrono::steady_clock::now();
    std::size_t i = 0;
    for (; i < shots.size() + 60 && shown < 10; ++i) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(std::int64_t(i * 1e6 / kFps)));
        process(i);
    }
    // On a loaded machine no detection may have landed yet: the page held still shows once one has.
    if (shown == 0) {
        running.WaitForDetection();
        process(i);
    }
    EXPECT_GT(shown, 0);
}

} // namespace
} // namespace Zelvane::Platform::Vision
