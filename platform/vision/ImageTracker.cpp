#include "platform/vision/ImageTracker.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include "platform/vision/OrbFeatures.h"
#include "platform/vision/PlanarPose.h"
#include "platform/vision/ReferenceIndex.h"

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

// Loose enough for a camera whose field of view is only guessed, tight enough for a
// drifted outline (see Rigid).
constexpr double kMaxStretch = 1.35, kMaxShear = 0.3;
// The picture warped into the frame must correlate with what the frame shows at least this well.
constexpr double kMinResemblance = 0.3;

} // namespace

ImageTracker::ImageTracker(std::shared_ptr<const ReferenceLibrary> library, CameraIntrinsics intrinsics,
                           TrackerSettings settings)
    : _library(std::move(library)), _intrinsics(intrinsics), _settings(settings),
      _orb(cv::ORB::create(settings.frameFeatures)) {
    _library->index(); // built here, on the frame thread, before any detection needs it
    if (_settings.detectInBackground || _settings.pipelinedFrames > 0)
        _worker = std::make_unique<DetectionWorker>();
}

cv::Mat ImageTracker::WorkingGray(const cv::Mat& frame) {
    // Everything runs on a copy at most workingWidth wide, so a frame's cost does not grow
    // with the camera's resolution; outlines are mapped back to the frame's own pixels.
    const double scale = std::min(1.0, double(_settings.workingWidth) / std::max(1, frame.cols));
    if (scale != _workingScale || frame.size() != _frameSize) {
        _workingScale = scale;
        _frameSize = frame.size();
        _workingIntrinsics = {_intrinsics.fx * scale, _intrinsics.fy * scale, _intrinsics.cx * scale,
                              _intrinsics.cy * scale};
    }
    // Gray first: the resize then moves a third of the bytes.
    cv::Mat gray;
    if (frame.channels() != 1)
        cv::cvtColor(frame, gray, frame.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    else if (scale == 1)
        gray = frame.clone(); // kept as the previous frame: the caller may reuse its buffer
    else
        gray = frame;
    if (scale == 1) return gray;
    cv::Mat small;
    cv::resize(gray, small, {_settings.workingWidth, std::max(1, int(std::lround(frame.rows * scale)))}, 0, 0,
               cv::INTER_AREA);
    return small;
}

ImageTracker::~ImageTracker() {
    // The running job writes into this tracker: it must end first.
    if (_worker) _worker->Wait();
}

void ImageTracker::WaitForDetection() {
    if (_worker) _worker->Wait();
}

void ImageTracker::Process(const cv::Mat& frame, double timestamp) {
    const cv::Mat gray = WorkingGray(frame);

    bool weak = false;
    for (Target& target : _targets) {
        TrackedPicture& picture = target.picture;
        picture.detected = false;
        picture.inView = _settings.follow && picture.inView && !_previousGray.empty() &&
                         _previousGray.size() == gray.size() && Follow(target, gray);
        ++target.framesSinceVerified;
        if (picture.inView && target.framePoints.size() * 2 < target.seededPoints) weak = true;
    }

    _lastDetected = false;
    const auto followsAny = [this] {
        return std::any_of(_targets.begin(), _targets.end(),
                           [](const Target& t) { return t.picture.inView; });
    };
    // In step a pipelined detection lands on its fixed frame however long it took, or at once
    // when every picture was lost meanwhile (a search is due).
    bool lands = _settings.detectInBackground;
    if (_detectionRunning && !lands && (--_framesUntilDetectionLands <= 0 || !followsAny())) {
        _worker->Wait();
        lands = true;
    }
    if (lands && _detectionRunning && _worker->Collect()) {
        _detectionRunning = false;
        if (_detectionError) std::rethrow_exception(std::exchange(_detectionError, nullptr));
        Apply(_detectionResult, _detectionGray, gray);
        _lastDetected = true;
    }
    const bool anyInView = followsAny();
    const bool due =
        !_settings.follow || !anyInView || weak || ++_framesSinceDetection >= _settings.detectionInterval;
    if (due && !_detectionRunning) {
        _framesSinceDetection = 0;
        const bool refreshing = anyInView && !weak;
        const int features = refreshing ? _settings.followingFeatures : _settings.frameFeatures;
        // A search (nothing followed) stays in step on the frame thread: the page is shown on the
        // frame it was found in. A refresh while following can land a few frames later.
        if (_settings.detectInBackground ||
            (refreshing && _settings.follow && _settings.pipelinedFrames > 0)) {
            _framesUntilDetectionLands = _settings.pipelinedFrames;
            StartDetection(gray, features);
        } else {
            std::vector<Detection> found = Detect(gray, features);
            Apply(found, gray, gray);
            _lastDetected = true;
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
    _previousGray = gray;
}

void ImageTracker::StartDetection(const cv::Mat& gray, int features) {
    _detectionGray = gray; // never written again: each frame gets a fresh gray image
    _detectionRunning = _worker->TryStart([this, features] {
        try {
            _detectionResult = Detect(_detectionGray, features);
        } catch (...) {
            _detectionError = std::current_exception();
        }
    });
}

void ImageTracker::Apply(std::vector<Detection>& detections, const cv::Mat& seen, const cv::Mat& gray) {
    if (seen.size() != gray.size()) detections.clear(); // the source changed size meanwhile
    const double threshold = _settings.ransacPixels * gray.cols / 640.0;
    for (Detection& detection : detections) {
        auto target = std::find_if(_targets.begin(), _targets.end(),
                                   [&](const Target& t) { return t.reference == detection.reference; });
        if (seen.data != gray.data) {
            // Made on an older frame. A picture followed into this frame keeps its outline, aligned
            // here already; the detection only confirms which picture it is.
            if (target != _targets.end() && target->picture.inView) {
                target->framesSinceVerified = 0;
                continue;
            }
            // Otherwise its points are followed into this frame and the outline aligned to the
            // reference again there, as a followed one is, so it lands as exact as it was made.
            const ReferencePicture& reference = _library->pictures()[detection.reference];
            FollowPoints(seen, gray, detection.referencePoints, detection.framePoints, true);
            if (!Fit(detection.referencePoints, detection.framePoints, threshold,
                     static_cast<std::size_t>(_settings.minInliers), detection.homography) ||
                !Acceptable(detection.homography, reference, gray.size()) ||
                Align(reference, gray, detection) < kMinResemblance)
                continue;
        }
        if (target == _targets.end()) {
            target = _targets.emplace(_targets.end());
            target->reference = detection.reference;
            target->picture.name = _library->pictures()[detection.reference].name;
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
    detections.clear();
}

void ImageTracker::FollowPoints(const cv::Mat& from, const cv::Mat& to,
                                std::vector<cv::Point2f>& referencePoints,
                                std::vector<cv::Point2f>& framePoints, bool checkBack) const {
    std::vector<cv::Point2f> next, back;
    std::vector<unsigned char> status, backStatus;
    std::vector<float> error;
    if (framePoints.empty()) return;
    cv::calcOpticalFlowPyrLK(from, to, framePoints, next, status, error, cv::Size(21, 21), 3);
    if (checkBack) cv::calcOpticalFlowPyrLK(to, from, next, back, backStatus, error, cv::Size(21, 21), 3);
    const cv::Rect2f bounds(0, 0, float(to.cols), float(to.rows));
    const double returnPixels = 1.0 * to.cols / 640.0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < next.size(); ++i) {
        if (!status[i] || !bounds.contains(next[i]) ||
            (checkBack && (!backStatus[i] || cv::norm(back[i] - framePoints[i]) > returnPixels)))
            continue;
        referencePoints[kept] = referencePoints[i];
        framePoints[kept] = next[i];
        ++kept;
    }
    referencePoints.resize(kept);
    framePoints.resize(kept);
}

bool ImageTracker::Fit(std::vector<cv::Point2f>& referencePoints, std::vector<cv::Point2f>& framePoints,
                       double threshold, std::size_t minimum, cv::Matx33d& homography, int method) const {
    if (framePoints.size() < std::max<std::size_t>(minimum, 4)) return false;
    std::vector<unsigned char> inlier;
    const cv::Mat h =
        cv::findHomography(referencePoints, framePoints, method, threshold, inlier, 1000, 0.995);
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
    homography = cv::Matx33d(h);
    return kept >= minimum;
}

bool ImageTracker::Follow(Target& target, const cv::Mat& gray) {
    const std::size_t minimum = static_cast<std::size_t>(_settings.minFollowPoints);
    if (target.framePoints.size() < minimum) return false;
    std::vector<cv::Point2f> referencePoints = target.referencePoints, framePoints = target.framePoints;
    // Not checked backwards: the alignment to the reference below catches points that slid.
    FollowPoints(_previousGray, gray, referencePoints, framePoints, false);
    cv::Matx33d homography;
    const ReferencePicture& reference = _library->pictures()[target.reference];
    // Too few of the detection's points left, or an outline no camera could see: the
    // outline is no longer trusted, so the picture is looked for again instead.
    if (!Fit(referencePoints, framePoints, _settings.ransacPixels * gray.cols / 640.0, minimum, homography) ||
        !Acceptable(homography, reference, gray.size()))
        return false;
    // Each frame is aligned to the reference itself, so small errors do not add up from
    // frame to frame; an outline on something that does not look like the picture is dropped.
    Detection followed{target.reference, homography, std::move(referencePoints), std::move(framePoints)};
    if (Align(reference, gray, followed) < kMinResemblance ||
        followed.framePoints.size() < _settings.minPointShare * target.seededPoints)
        return false;
    target.homography = followed.homography;
    target.referencePoints = std::move(followed.referencePoints);
    target.framePoints = std::move(followed.framePoints);
    target.picture.inliers = static_cast<int>(target.framePoints.size());
    return true;
}

std::vector<ImageTracker::Detection> ImageTracker::Detect(const cv::Mat& gray, int features) {
    std::vector<Detection> found;
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    _orb->setMaxFeatures(features); // only one detection runs at a time
    DetectOrbFeatures(*_orb, gray, keypoints, descriptors);
    if (descriptors.rows < _settings.minInliers) return found;
    const double threshold = _settings.ransacPixels * gray.cols / 640.0;

    const auto& references = _library->pictures();
    for (std::size_t r :
         _library->index().Candidates(descriptors, std::size_t(_settings.candidates), _settings.minVotes)) {
        const ReferencePicture& reference = references[r];
        if (reference.descriptors.rows < 2) continue;
        std::vector<std::vector<cv::DMatch>> matches;
        _matcher.knnMatch(descriptors, reference.descriptors, matches, 3);
        Detection detection;
        detection.reference = r;
        const float samePlace = 0.01f * reference.size.width;
        for (const auto& candidates : matches) {
            if (candidates.size() < 2) continue;
            const cv::DMatch& best = candidates[0];
            const cv::Point2f at = reference.Point(std::size_t(best.trainIdx));
            // The rival is the nearest other feature: the same corner at another scale is no rival.
            const cv::DMatch* rival = nullptr;
            for (std::size_t k = 1; k < candidates.size() && !rival; ++k)
                if (cv::norm(reference.Point(std::size_t(candidates[k].trainIdx)) - at) >= samePlace)
                    rival = &candidates[k];
            if (rival && best.distance >= _settings.ratio * rival->distance) continue;
            detection.referencePoints.push_back(at);
            detection.framePoints.push_back(keypoints[best.queryIdx].pt);
        }
        if (!Fit(detection.referencePoints, detection.framePoints, threshold,
                 static_cast<std::size_t>(_settings.minInliers), detection.homography) ||
            !Plausible(detection.homography, reference.size, gray.size()))
            continue;
        // Twice: the second pass starts from the first's fit, which a rough first homography
        // (a hand or a bar over part of the page) leaves a few pixels off. The aligned outline
        // then passes the same test as a followed one, so what is found can be followed.
        Align(reference, gray, detection);
        if (Align(reference, gray, detection) < kMinResemblance ||
            !Acceptable(detection.homography, reference, gray.size()))
            continue;
        found.push_back(std::move(detection));
    }
    return found;
}

double ImageTracker::Align(const ReferencePicture& reference, const cv::Mat& gray,
                           Detection& detection) const {
    // The reference as it should look in the frame, inside the outline's bounding box.
    const std::array<cv::Point2f, 4> outline = Project(detection.homography, reference.size);
    const cv::Rect box = cv::boundingRect(std::vector<cv::Point2f>(outline.begin(), outline.end())) &
                         cv::Rect(0, 0, gray.cols, gray.rows);
    if (box.width < 16 || box.height < 16) return 0;
    const AlignmentImage alignment = _library->Alignment(detection.reference);
    if (alignment.gray.empty()) return 0;
    const double s = alignment.scale;
    const cv::Matx33d toBox = cv::Matx33d(1, 0, -box.x, 0, 1, -box.y, 0, 0, 1) * detection.homography *
                              cv::Matx33d(1 / s, 0, 0, 0, 1 / s, 0, 0, 0, 1);
    cv::Mat warped;
    cv::warpPerspective(alignment.gray, warped, toBox, box.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                        cv::Scalar(0));
    const cv::Mat seen = gray(box);
    const cv::Mat mask = warped > 0;
    const double resemblance = Resemblance(warped, seen, mask);

    // Match the frame's exposure so the flow compares like with like.
    warped.convertTo(warped, -1, ExposureGain(warped, seen));
    if (reference.corners.size() < static_cast<std::size_t>(_settings.minInliers)) return resemblance;
    const std::vector<cv::Point2f> corners = reference.Corners();
    std::vector<cv::Point2f> projected;
    cv::perspectiveTransform(corners, projected, cv::Mat(detection.homography));
    std::vector<cv::Point2f> referencePoints, start;
    const cv::Rect2f inner(float(box.x + 8), float(box.y + 8), float(box.width - 16), float(box.height - 16));
    const cv::Point2f offset(float(box.x), float(box.y));
    for (std::size_t i = 0; i < projected.size(); ++i) {
        if (!inner.contains(projected[i])) continue;
        referencePoints.push_back(corners[i]);
        start.push_back(projected[i] - offset);
    }
    if (start.size() < static_cast<std::size_t>(_settings.minInliers)) return resemblance;
    std::vector<cv::Point2f> flowed;
    std::vector<unsigned char> status;
    std::vector<float> error;
    cv::calcOpticalFlowPyrLK(warped, seen, start, flowed, status, error, cv::Size(15, 15), 2);
    Detection aligned;
    aligned.reference = detection.reference;
    for (std::size_t i = 0; i < flowed.size(); ++i) {
        if (!status[i] || cv::norm(flowed[i] - start[i]) > 4 * _settings.ransacPixels * gray.cols / 640.0)
            continue;
        aligned.referencePoints.push_back(referencePoints[i]);
        aligned.framePoints.push_back(flowed[i] + offset);
    }
    // Sub-pixel points with a blurred frame's scatter: the locally optimised fit keeps
    // the outline within a fifth of what a plain RANSAC fit leaves under camera shake.
    if (Fit(aligned.referencePoints, aligned.framePoints, 1.5 * gray.cols / 640.0,
            static_cast<std::size_t>(_settings.minInliers), aligned.homography, cv::USAC_ACCURATE) &&
        Plausible(aligned.homography, reference.size, gray.size()))
        detection = std::move(aligned);
    return resemblance;
}

double ImageTracker::ExposureGain(const cv::Mat& expected, const cv::Mat& seen) {
    // The mean of the middle half of the pixels' ratios: a hand or a bar over the page
    // changes it little, where a ratio of means follows the cover's colour and over- or
    // under-exposes the picture the flow compares with, pulling the outline off by pixels.
    // Dark pixels are left out: their ratios are mostly noise.
    constexpr int kDark = 48;
    std::vector<float> ratios;
    for (int y = 0; y < expected.rows; y += 2) {
        const auto* e = expected.ptr<unsigned char>(y);
        const auto* s = seen.ptr<unsigned char>(y);
        for (int x = 0; x < expected.cols; x += 2)
            if (e[x] > kDark) ratios.push_back(float(s[x]) / e[x]);
    }
    if (ratios.size() < 64) return 1;
    std::sort(ratios.begin(), ratios.end());
    double sum = 0;
    const std::size_t from = ratios.size() / 4, to = ratios.size() * 3 / 4;
    for (std::size_t i = from; i < to; ++i) sum += ratios[i];
    return sum / double(to - from);
}

double ImageTracker::Resemblance(const cv::Mat& expected, const cv::Mat& seen, const cv::Mat& mask) {
    // Correlation of the coarse picture: blur and noise change it little, another scene a lot.
    if (cv::countNonZero(mask) < 64) return 0;
    cv::Mat a, b;
    cv::GaussianBlur(expected, a, {0, 0}, 1.5);
    cv::GaussianBlur(seen, b, {0, 0}, 1.5);
    cv::Scalar meanA, deviationA, meanB, deviationB;
    cv::meanStdDev(a, meanA, deviationA, mask);
    cv::meanStdDev(b, meanB, deviationB, mask);
    if (deviationA[0] < 1 || deviationB[0] < 1) return 0;
    cv::Mat fa, fb;
    a.convertTo(fa, CV_32F, 1, -meanA[0]);
    b.convertTo(fb, CV_32F, 1, -meanB[0]);
    return cv::mean(fa.mul(fb), mask)[0] / (deviationA[0] * deviationB[0]);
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

bool ImageTracker::Acceptable(const cv::Matx33d& homography, const ReferencePicture& reference,
                              cv::Size frame) const {
    return Plausible(homography, reference.size, frame) && Rigid(homography, reference);
}

bool ImageTracker::Rigid(const cv::Matx33d& h, const ReferencePicture& reference) const {
    // Taken back through the camera, the picture's two axes must stay about as long as
    // each other and about square: an outline that shears or stretches has drifted.
    const cv::Matx33d toCentre(1, 0, -reference.size.width / 2.0, 0, 1, -reference.size.height / 2.0, 0, 0,
                               1);
    const cv::Matx33d m = _workingIntrinsics.Matrix().inv() * h * toCentre.inv();
    const cv::Vec3d a(m(0, 0), m(1, 0), m(2, 0)), b(m(0, 1), m(1, 1), m(2, 1));
    const double na = cv::norm(a), nb = cv::norm(b);
    if (na <= 0 || nb <= 0) return false;
    const double stretch = std::max(na, nb) / std::min(na, nb);
    const double shear = std::abs(a.dot(b)) / (na * nb);
    return stretch < kMaxStretch && shear < kMaxShear;
}

void ImageTracker::Locate(Target& target, double timestamp) {
    const ReferencePicture& reference = _library->pictures()[target.reference];
    TrackedPicture& picture = target.picture;
    picture.corners = Project(target.homography, reference.size);
    for (cv::Point2f& corner : picture.corners) corner /= float(_workingScale);
    // Verified by a recent detection and still followed by most of its points: Tracking.
    const bool healthy = target.framePoints.size() * 2 >= target.seededPoints;
    picture.state =
        picture.detected || (healthy && target.framesSinceVerified <= 2 * _settings.detectionInterval)
            ? AR::TrackingState::Tracking
            : AR::TrackingState::Limited;
    // Smoothed as an outline in the frame's pixels, where jitter and speed read alike for a page near or
    // far, turned or not; the pose comes from the smoothed outline, so what is drawn at it lies on it.
    std::array<cv::Point2f, 4> steady;
    for (std::size_t c = 0; c < 4; ++c)
        steady[c] = {static_cast<float>(target.filters[2 * c].Filter(picture.corners[c].x, timestamp)),
                     static_cast<float>(target.filters[2 * c + 1].Filter(picture.corners[c].y, timestamp))};
    const PlanarPose pose = PlanarPose::Estimate(steady, reference.PhysicalSize(), _intrinsics);
    picture.position = pose.Position();
    picture.rotation = pose.Rotation();
    target.lastSeen = timestamp;
}

} // namespace Zelvane::Platform::Vision
