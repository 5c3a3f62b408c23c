#pragma once
// Camera frames made by warping a reference picture onto a cluttered background
// from a known camera pose, so every frame comes with its ground truth.

#include <array>
#include <cstdint>

#include <opencv2/core.hpp>

#include "platform/vision/CameraIntrinsics.h"

namespace Zelvane::Platform::Vision::Testing {

struct ViewSettings {
    double scale = 0.5;           // picture width as a share of the frame width when facing the camera
    double roll = 0;              // degrees about the viewing axis
    double tiltX = 0;             // degrees about the picture's horizontal axis
    double tiltY = 0;             // degrees about its vertical axis
    cv::Point2d centre{0.5, 0.5}; // where its centre lands, as shares of the frame
    double blurSigma = 0;
    double motionBlur = 0;  // length in pixels of a camera shake's streak
    double motionAngle = 0; // its direction in degrees
    double noiseSigma = 0;
    double brightness = 1; // gain on the picture's pixels
    double occlusion = 0;  // share of the picture's width hidden by a bar
};

struct GroundTruth {
    cv::Matx33d homography; // reference pixels to frame pixels
    std::array<cv::Point2f, 4> corners;
    cv::Matx33d rotation;
    cv::Vec3d translation; // metres, camera axes
};

class SyntheticScene {
public:
    SyntheticScene(cv::Size frame, double horizontalFov = 60);

    const CameraIntrinsics& intrinsics() const { return _intrinsics; }
    cv::Size frameSize() const { return _frame; }

    // A cluttered background of shapes, lines and letters; the same seed gives the same frame.
    cv::Mat Background(std::uint64_t seed) const;
    // Rows of lit windows on façades: close to the pictures' content, but none of them.
    cv::Mat Townscape(std::uint64_t seed) const;

    GroundTruth Pose(cv::Size reference, double widthMetres, const ViewSettings& view) const;
    // Draws the reference into `frame` (in place) as seen from `view`; returns the truth.
    GroundTruth Draw(cv::Mat& frame, const cv::Mat& reference, double widthMetres, const ViewSettings& view,
                     std::uint64_t seed) const;
    // Blur, motion blur and noise over the whole frame, as a camera adds them.
    static void Degrade(cv::Mat& frame, const ViewSettings& view, std::uint64_t seed);
    // A hand (palm and four fingers, skin coloured) of `width` pixels with its palm at `palm`.
    static void DrawHand(cv::Mat& frame, cv::Point2d palm, double width, double angleDegrees);

private:
    cv::Size _frame;
    CameraIntrinsics _intrinsics;
};

// A textured picture made from a seed, for tests that need pictures of their own.
cv::Mat MakePicture(cv::Size size, std::uint64_t seed);

} // namespace Zelvane::Platform::Vision::Testing
