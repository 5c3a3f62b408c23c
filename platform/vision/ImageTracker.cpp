#include "platform/vision/ImageTracker.h"

#include <algorithm>
#include <cmath>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include "platform/vision/PlanarPose.h"

namespace Zelvane::Platform::Vision {

namespace {

std::array<cv::Point2f, 4> Project(const cv::Matx33d& h, cv::Size size) {
    const cv::Point2d in[4] = {
        {0, 0}, {double(size.width), 0}, {double(size.width), double(size.height)}, {0, double(size.height)}};
    std::array<cv::Point2f, 4> out;
    for (int i = 0; i < 4; ++i) {
        const cv::Vec3d p = h * cv::Vec3d(in[i].x, in[i].y, 1);
        out[i] = {static_cast<float>(p[0] / p[2]), static_cast<float>(p[1] / p[2])};
    }
    return out;
}

} // namespace

ImageTracker::ImageTracker(std::shared_ptr<const ReferenceLibrary> library, CameraIntrinsics intrinsics,
                           TrackerSettings settings)
    : _library(std::move(library)), _intrinsics(intrinsics), _settings(settings),
      _orb(cv::ORB::create(settings.frameFeatures)) {}

void ImageTracker::Process(const cv::Mat& frame, double timestamp) {
    cv::Mat gray;
    if (frame.channels() == 1)
        gray = frame;
    else
        cv::cvtColor(frame, gray, frame.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);

    bool weak = false;
    for (Target& target : _targets) {
        TrackedPicture& picture = target.picture;
        picture.detected = false;
        picture.inView = _settings.follow && picture.inView && !_previousGray.empty() &&
                         _previousGray.size() == gray.size() && Follow(target, gray);
        ++target.framesSinceVerified;
        if (picture.inView && target.framePoints.size() * 2 < target.seededPoints) weak = true;
    }

    const bool anyInView =
        std::any_of(_targets.begin(), _targets.end(), [](const Target& t) { return t.picture.inView; });
    _lastDetected =
        !_settings.follow || !anyInView || weak || ++_framesSinceDetection >= _settings.detectionInterval;
    if (_lastDetected) {
        _framesSinceDetection = 0;
        for (auto& [reference, detection] : Detect(gray)) {
            auto target = std::find_if(_targets.begin(), _targets.end(),
                                       [&](const Target& t) { return t.reference == reference; });
            if (target == _targets.end()) {
                target = _targets.emplace(_targets.end());
                target->reference = reference;
                target->picture.name = _library->pictures()[reference].name;
                for (OneEuroFilter& filter : target->filters)
                    filter = OneEuroFilter(_settings.smoothingMinCutoff, _settings.smoothingBeta);
            }
            target->homography = detection.homography;
            target->referencePoints = std::move(detection.referencePoints);
            target->framePoints = std::move(detection.framePoints);
            target->seededPoints = target->framePoints.size();
            target->framesSinceVerified = 0;
            target->picture.inView = target->picture.detected = true;
            target->picture.inliers = static_cast<int>(target->seededPoints);
        }
    }

    _removed.clear();
    std::erase_if(_targets, [&](Target& target) {
        if (target.picture.inView) {
            Locate(target, timestamp);
            return false;
        }
        // Out of view: the last pose stays, flagged as not verified, until the time runs out.
        target.picture.state = AR::TrackingState::Limited;
        target.picture.inliers = 0;
        if (timestamp - target.lastSeen < _settings.removeAfterSeconds) return false;
        _removed.push_back(target.picture.name);
        return true;
    });
    _pictures.clear();
    for (const Target& target : _targets) _pictures.push_back(target.picture);
    _previousGray = gray.clone();
}

bool ImageTracker::Follow(Target& target, const cv::Mat& gray) {
    if (target.framePoints.size() < static_cast<std::size_t>(_settings.minFollowPoints)) return false;
    std::vector<cv::Point2f> next;
    std::vector<unsigned char> status;
    std::vector<float> error;
    cv::calcOpticalFlowPyrLK(_previousGray, gray, target.framePoints, next, status, error, cv::Size(21, 21),
                             3);
    std::vector<cv::Point2f> referencePoints, framePoints;
    const cv::Rect2f bounds(0, 0, float(gray.cols), float(gray.rows));
    for (std::size_t i = 0; i < next.size(); ++i) {
        if (!status[i] || !bounds.contains(next[i])) continue;
        referencePoints.push_back(target.referencePoints[i]);
        framePoints.push_back(next[i]);
    }
    if (framePoints.size() < static_cast<std::size_t>(_settings.minFollowPoints)) return false;
    std::vector<unsigned char> inlier;
    const double threshold = _settings.ransacPixels * gray.cols / 640.0;
    const cv::Mat h = cv::findHomography(referencePoints, framePoints, cv::RANSAC, threshold, inlier);
    if (h.empty()) return false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < inlier.size(); ++i) {
        if (!inlier[i]) continue;
        referencePoints[kept] = referencePoints[i];
        framePoints[kept] = framePoints[i];
        ++kept;
    }
    referencePoints.resize(kept);
    framePoints.resize(kept);
    const cv::Matx33d homography(h);
    if (kept < static_cast<std::size_t>(_settings.minFollowPoints) ||
        !Plausible(homography, _library->pictures()[target.reference].size, gray.size()))
        return false;
    target.homography = homography;
    target.referencePoints = std::move(referencePoints);
    target.framePoints = std::move(framePoints);
    target.picture.inliers = static_cast<int>(kept);
    return true;
}

std::vector<std::pair<std::size_t, ImageTracker::Detection>> ImageTracker::Detect(const cv::Mat& gray) {
    std::vector<std::pair<std::size_t, Detection>> found;
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    _orb->detectAndCompute(gray, cv::noArray(), keypoints, descriptors);
    if (descriptors.rows < _settings.minInliers) return found;
    const double threshold = _settings.ransacPixels * gray.cols / 640.0;

    const auto& references = _library->pictures();
    for (std::size_t r = 0; r < references.size(); ++r) {
        const ReferencePicture& reference = references[r];
        if (reference.descriptors.rows < 2) continue;
        std::vector<std::vector<cv::DMatch>> matches;
        _matcher.knnMatch(descriptors, reference.descriptors, matches, 2);
        Detection detection;
        for (const auto& pair : matches) {
            if (pair.size() < 2 || pair[0].distance >= _settings.ratio * pair[1].distance) continue;
            detection.referencePoints.push_back(reference.keypoints[pair[0].trainIdx].pt);
            detection.framePoints.push_back(keypoints[pair[0].queryIdx].pt);
        }
        if (detection.framePoints.size() < static_cast<std::size_t>(_settings.minInliers)) continue;
        std::vector<unsigned char> inlier;
        const cv::Mat h = cv::findHomography(detection.referencePoints, detection.framePoints, cv::RANSAC,
                                             threshold, inlier, 1000, 0.995);
        if (h.empty()) continue;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < inlier.size(); ++i) {
            if (!inlier[i]) continue;
            detection.referencePoints[kept] = detection.referencePoints[i];
            detection.framePoints[kept] = detection.framePoints[i];
            ++kept;
        }
        detection.referencePoints.resize(kept);
        detection.framePoints.resize(kept);
        detection.homography = cv::Matx33d(h);
        if (kept < static_cast<std::size_t>(_settings.minInliers) ||
            !Plausible(detection.homography, reference.size, gray.size()))
            continue;
        Align(reference, gray, detection);
        found.emplace_back(r, std::move(detection));
    }
    return found;
}

void ImageTracker::Align(const ReferencePicture& reference, const cv::Mat& gray, Detection& detection) const {
    if (reference.corners.size() < static_cast<std::size_t>(_settings.minInliers)) return;
    cv::Mat warped;
    cv::warpPerspective(reference.image, warped, detection.homography, gray.size(), cv::INTER_LINEAR,
                        cv::BORDER_CONSTANT, cv::Scalar(0));
    // Match the frame's exposure so the flow compares like with like.
    cv::Mat mask = warped > 0;
    const double warpedMean = cv::mean(warped, mask)[0], frameMean = cv::mean(gray, mask)[0];
    if (warpedMean > 1) warped.convertTo(warped, -1, frameMean / warpedMean);
    std::vector<cv::Point2f> projected;
    cv::perspectiveTransform(reference.corners, projected, cv::Mat(detection.homography));
    std::vector<cv::Point2f> referencePoints, start;
    const cv::Rect2f inner(8, 8, float(gray.cols - 16), float(gray.rows - 16));
    for (std::size_t i = 0; i < projected.size(); ++i) {
        if (!inner.contains(projected[i])) continue;
        referencePoints.push_back(reference.corners[i]);
        start.push_back(projected[i]);
    }
    if (start.size() < static_cast<std::size_t>(_settings.minInliers)) return;
    std::vector<cv::Point2f> flowed;
    std::vector<unsigned char> status;
    std::vector<float> error;
    cv::calcOpticalFlowPyrLK(warped, gray, start, flowed, status, error, cv::Size(15, 15), 2);
    std::vector<cv::Point2f> from, to;
    for (std::size_t i = 0; i < flowed.size(); ++i) {
        if (!status[i] || cv::norm(flowed[i] - start[i]) > 4 * _settings.ransacPixels * gray.cols / 640.0)
            continue;
        from.push_back(referencePoints[i]);
        to.push_back(flowed[i]);
    }
    if (to.size() < static_cast<std::size_t>(_settings.minInliers)) return;
    std::vector<unsigned char> inlier;
    const cv::Mat h = cv::findHomography(from, to, cv::RANSAC, 1.5 * gray.cols / 640.0, inlier);
    if (h.empty()) return;
    Detection aligned;
    aligned.homography = cv::Matx33d(h);
    for (std::size_t i = 0; i < inlier.size(); ++i) {
        if (!inlier[i]) continue;
        aligned.referencePoints.push_back(from[i]);
        aligned.framePoints.push_back(to[i]);
    }
    if (aligned.framePoints.size() < static_cast<std::size_t>(_settings.minInliers) ||
        !Plausible(aligned.homography, reference.size, gray.size()))
        return;
    detection = std::move(aligned);
}

bool ImageTracker::Plausible(const cv::Matx33d& h, cv::Size reference, cv::Size frame) const {
    // A homography that folds, mirrors or collapses the picture is a chance fit, not a view of it.
    const std::array<cv::Point2f, 4> c = Project(h, reference);
    const cv::Vec3d w0 = h * cv::Vec3d(0, 0, 1);
    for (int i = 0; i < 4; ++i) {
        const cv::Point2d pt(i == 1 || i == 2 ? reference.width : 0, i >= 2 ? reference.height : 0);
        const cv::Vec3d p = h * cv::Vec3d(pt.x, pt.y, 1);
        if (p[2] * w0[2] <= 0) return false; // a corner behind the camera
        if (!std::isfinite(c[i].x) || !std::isfinite(c[i].y)) return false;
    }
    double area = 0;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2f a = c[i], b = c[(i + 1) % 4], d = c[(i + 2) % 4];
        const double cross = double(b.x - a.x) * (d.y - b.y) - double(b.y - a.y) * (d.x - b.x);
        if (cross <= 0) return false; // not convex, or mirrored
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    area /= 2;
    const double frameArea = double(frame.area());
    if (area < 0.005 * frameArea || area > 16 * frameArea) return false;
    // Opposite sides of a picture tilted up to ~75 degrees stay within a factor of ten.
    const auto length = [&](int i) { return cv::norm(c[(i + 1) % 4] - c[i]); };
    for (int i = 0; i < 2; ++i) {
        const double a = length(i), b = length(i + 2);
        if (std::min(a, b) * 10 < std::max(a, b)) return false;
    }
    return true;
}

void ImageTracker::Locate(Target& target, double timestamp) {
    const ReferencePicture& reference = _library->pictures()[target.reference];
    TrackedPicture& picture = target.picture;
    picture.corners = Project(target.homography, reference.size);
    // Verified by a recent detection and still followed by most of its points: Tracking.
    const bool healthy = target.framePoints.size() * 2 >= target.seededPoints;
    picture.state =
        picture.detected || (healthy && target.framesSinceVerified <= 2 * _settings.detectionInterval)
            ? AR::TrackingState::Tracking
            : AR::TrackingState::Limited;
    const PlanarPose pose = PlanarPose::Estimate(picture.corners, reference.PhysicalSize(), _intrinsics);
    const Vector3 position = pose.Position();
    Quaternion rotation = pose.Rotation();
    // q and -q are the same rotation; keep the sign continuous so the filter does not swing through zero.
    if (target.located) {
        const Quaternion& last = picture.rotation;
        if (last.x * rotation.x + last.y * rotation.y + last.z * rotation.z + last.w * rotation.w < 0)
            rotation = {-rotation.x, -rotation.y, -rotation.z, -rotation.w};
    }
    const double raw[7] = {position.x, position.y, position.z, rotation.x,
                           rotation.y, rotation.z, rotation.w};
    double smooth[7];
    for (int i = 0; i < 7; ++i) smooth[i] = target.filters[i].Filter(raw[i], timestamp);
    picture.position = {float(smooth[0]), float(smooth[1]), float(smooth[2])};
    picture.rotation =
        Quaternion{float(smooth[3]), float(smooth[4]), float(smooth[5]), float(smooth[6])}.Normalized();
    target.lastSeen = timestamp;
    target.located = true;
}

} // namespace Zelvane::Platform::Vision
