#pragma once
// Recognises reference pictures in camera frames and follows them between
// recognitions. A full detection (features, matching, ratio test, homography by
// RANSAC) runs on every frame while nothing is followed, and every
// detectionInterval frames otherwise; the frames between only follow the
// picture's points with sparse optical flow, a fraction of the cost.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include "platform/ar/TrackingState.h"
#include "platform/core/Math.h"
#include "platform/vision/CameraIntrinsics.h"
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
    std::array<cv::Point2f, 4> corners; // outline in the frame: TL, TR, BR, BL
    Vector3 position;                   // smoothed pose, engine axes, metres
    Quaternion rotation;
};

class ImageTracker {
public:
    ImageTracker(std::shared_ptr<const ReferenceLibrary> library, CameraIntrinsics intrinsics,
                 TrackerSettings settings = {});

    // Processes one frame (BGR or gray) taken at `timestamp` seconds.
    void Process(const cv::Mat& frame, double timestamp);

    const std::vector<TrackedPicture>& pictures() const { return _pictures; }
    // Names removed by the last frame.
    const std::vector<std::string>& removed() const { return _removed; }
    bool lastFrameDetected() const { return _lastDetected; }
    const ReferenceLibrary& library() const { return *_library; }
    const CameraIntrinsics& intrinsics() const { return _intrinsics; }

private:
    struct Target {
        std::size_t reference = 0;
        std::vector<cv::Point2f> referencePoints, framePoints;
        std::size_t seededPoints = 0;
        cv::Matx33d homography;
        double lastSeen = 0;
        bool located = false; // a pose has been estimated before
        int framesSinceVerified = 0;
        std::array<OneEuroFilter, 7> filters;
        TrackedPicture picture;
    };
    struct Detection {
        cv::Matx33d homography;
        std::vector<cv::Point2f> referencePoints, framePoints;
    };

    bool Follow(Target& target, const cv::Mat& gray);
    std::vector<std::pair<std::size_t, Detection>> Detect(const cv::Mat& gray);
    // Re-fits a detection on the reference's corners followed from the warped reference
    // into the frame: sub-pixel points spread over the whole picture.
    void Align(const ReferencePicture& reference, const cv::Mat& gray, Detection& detection) const;
    bool Plausible(const cv::Matx33d& homography, cv::Size reference, cv::Size frame) const;
    void Locate(Target& target, double timestamp);

    std::shared_ptr<const ReferenceLibrary> _library;
    CameraIntrinsics _intrinsics;
    TrackerSettings _settings;
    cv::Ptr<cv::ORB> _orb;
    cv::BFMatcher _matcher{cv::NORM_HAMMING};
    cv::Mat _previousGray;
    std::vector<Target> _targets;
    std::vector<TrackedPicture> _pictures;
    std::vector<std::string> _removed;
    int _framesSinceDetection = 0;
    bool _lastDetected = false;
};

} // namespace Zelvane::Platform::Vision
