#pragma once
// Recognises reference pictures in camera frames and follows them between
// recognitions, working on a copy of each frame at most workingWidth wide (outlines
// come back in the frame's own pixels). A detection (features, a look-up in the
// library's index for a few candidate pictures, then for each the ratio test, a
// homography by RANSAC and a sub-pixel alignment) is due on every frame while nothing
// is followed, and every detectionInterval frames otherwise; every frame follows the
// pictures' points with sparse optical flow, a fraction of the cost, and aligns each
// outline to its reference again, dropping one that no longer fits rather than
// showing it wrong. A detected outline and a followed one pass the same test. With
// detectInBackground the detection runs on the tracker's own worker thread and its
// result, carried forward to the newest frame, is applied on the first frame after it
// is ready: the frame thread never waits for it. In step (files, tests) a detection
// while pictures are followed also runs on the worker, but lands a fixed number of
// frames after the frame it looked at, so a run repeats exactly.

#include <array>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include "platform/ar/TrackingState.h"
#include "platform/core/Math.h"
#include "platform/vision/CameraIntrinsics.h"
#include "platform/vision/DetectionWorker.h"
#include "platform/vision/OneEuroFilter.h"
#include "platform/vision/ReferenceLibrary.h"
#include "platform/vision/TrackerSettings.h"

namespace Zelvane::Platform::Vision {

// One picture the tracker keeps, as of the last processed frame.
struct TrackedPicture {
    std::string name;
    AR::TrackingState state = AR::TrackingState::Tracking;
    bool inView = false;                // located in this frame
    bool detected = false;              // located by a detection (not only followed)
    int inliers = 0;                    // points supporting this frame's homography
    std::array<cv::Point2f, 4> corners; // outline in the frame's pixels: TL, TR, BR, BL
    Vector3 position;                   // smoothed pose, engine axes, metres
    Quaternion rotation;
};

class ImageTracker {
public:
    ImageTracker(std::shared_ptr<const ReferenceLibrary> library, CameraIntrinsics intrinsics,
                 TrackerSettings settings = {});
    ~ImageTracker();
    // The background worker refers to the tracker.
    ImageTracker(const ImageTracker&) = delete;
    ImageTracker& operator=(const ImageTracker&) = delete;

    // Processes one frame (BGR or gray) taken at `timestamp` seconds.
    void Process(const cv::Mat& frame, double timestamp);

    const std::vector<TrackedPicture>& pictures() const { return _pictures; }
    // Names removed by the last frame.
    const std::vector<std::string>& removed() const { return _removed; }
    // A detection's result was applied in the last frame.
    bool lastFrameDetected() const { return _lastDetected; }
    // Waits for a background detection still running, so its result is applied next frame.
    void WaitForDetection();
    const ReferenceLibrary& library() const { return *_library; }
    const CameraIntrinsics& intrinsics() const { return _intrinsics; }

private:
    struct Target {
        std::size_t reference = 0;
        std::vector<cv::Point2f> referencePoints, framePoints;
        std::size_t seededPoints = 0;
        cv::Matx33d homography;
        double lastSeen = 0;
        int framesSinceVerified = 0;
        std::array<OneEuroFilter, 8> filters; // x and y of each corner
        TrackedPicture picture;
    };
    struct Detection {
        std::size_t reference = 0;
        cv::Matx33d homography;
        std::vector<cv::Point2f> referencePoints, framePoints;
    };

    bool Follow(Target& target, const cv::Mat& gray);
    // Points followed from `from` to `to`, keeping those found inside the frame; with
    // checkBack also followed back, dropping those that do not return to where they
    // started (they slid onto something else over a long step).
    void FollowPoints(const cv::Mat& from, const cv::Mat& to, std::vector<cv::Point2f>& referencePoints,
                      std::vector<cv::Point2f>& framePoints, bool checkBack) const;
    // The homography of the points by RANSAC, keeping only its inliers; false when too few agree.
    bool Fit(std::vector<cv::Point2f>& referencePoints, std::vector<cv::Point2f>& framePoints,
             double threshold, std::size_t minimum, cv::Matx33d& homography, int method = cv::RANSAC) const;
    std::vector<Detection> Detect(const cv::Mat& gray, int features);
    void StartDetection(const cv::Mat& gray, int features);
    // Applies detections made on `seen` to the current frame `gray`.
    void Apply(std::vector<Detection>& detections, const cv::Mat& seen, const cv::Mat& gray);
    // Re-fits a detection on the reference's corners followed from the warped reference
    // into the frame: sub-pixel points spread over the whole picture. Returns how well
    // the warped reference resembles the frame (correlation, -1..1).
    double Align(const ReferencePicture& reference, const cv::Mat& gray, Detection& detection) const;
    static double Resemblance(const cv::Mat& expected, const cv::Mat& seen, const cv::Mat& mask);
    // The frame as the tracker works on it: gray, at most workingWidth wide.
    cv::Mat WorkingGray(const cv::Mat& frame);
    // The gain that brings `expected` to the exposure of `seen`, robust to a cover over part of it.
    static double ExposureGain(const cv::Mat& expected, const cv::Mat& seen);
    bool Plausible(const cv::Matx33d& homography, cv::Size reference, cv::Size frame) const;
    // The outline is a view a camera can have of this flat picture.
    bool Rigid(const cv::Matx33d& homography, const ReferencePicture& reference) const;
    // The one test an outline passes to be shown, whether detected or followed.
    bool Acceptable(const cv::Matx33d& homography, const ReferencePicture& reference, cv::Size frame) const;
    void Locate(Target& target, double timestamp);

    std::shared_ptr<const ReferenceLibrary> _library;
    CameraIntrinsics _intrinsics;
    CameraIntrinsics _workingIntrinsics; // of the working-size copy
    double _workingScale = 0;            // working-size pixels per frame pixel
    cv::Size _frameSize;
    TrackerSettings _settings;
    cv::Ptr<cv::ORB> _orb;
    cv::BFMatcher _matcher{cv::NORM_HAMMING};
    cv::Mat _previousGray;
    std::vector<Target> _targets;
    std::unique_ptr<DetectionWorker> _worker;
    cv::Mat _detectionGray; // the frame the background detection looks at
    std::vector<Detection> _detectionResult;
    std::exception_ptr _detectionError;
    bool _detectionRunning = false;
    int _framesUntilDetectionLands = 0; // in step: the frame a pipelined detection is applied on
    std::vector<TrackedPicture> _pictures;
    std::vector<std::string> _removed;
    int _framesSinceDetection = 0;
    bool _lastDetected = false;
};

} // namespace Zelvane::Platform::Vision
