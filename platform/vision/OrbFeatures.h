#pragma once
// ORB's features of an image in one order whatever the standard library: ORB
// keeps its strongest features with std::nth_element, whose order of the kept
// ones each library leaves as it likes. Matching takes the first of equally near
// features and the homography's sampling goes by index, so the same features in
// another order are another detection at the edges; the builds for the desktop
// and the browser must see the same.

#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

namespace Zelvane::Platform::Vision {

// ORB's keypoints and descriptors of `image` (one row per keypoint), strongest first, then by
// pyramid level, place, angle and size.
void DetectOrbFeatures(cv::ORB& orb, const cv::Mat& image, std::vector<cv::KeyPoint>& keypoints,
                       cv::Mat& descriptors);

} // namespace Zelvane::Platform::Vision
