/*
 * Runs ORB into local buffers, sorts a list of indices instead of the features, and copies
 * keypoints and descriptor rows out by that list, so row i still describes keypoint i.
 */
#include "platform/vision/OrbFeatures.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace Zelvane::Platform::Vision {

void DetectOrbFeatures(cv::ORB& orb, const cv::Mat& image, std::vector<cv::KeyPoint>& keypoints,
                       cv::Mat& descriptors) {
    std::vector<cv::KeyPoint> found;
    cv::Mat described;
    orb.detectAndCompute(image, cv::noArray(), found, described);
    std::vector<int> order(found.size());
    std::iota(order.begin(), order.end(), 0);
    const auto key = [&](int i) {
        const cv::KeyPoint& point = found[std::size_t(i)];
        // The response is negated so that ascending order puts the strongest first; the other
        // fields only decide between equal responses.
        return std::make_tuple(-point.response, point.octave, point.pt.y, point.pt.x, point.angle,
                               point.size);
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    keypoints.resize(found.size());
    descriptors.create(described.rows, described.cols, described.type());
    for (std::size_t i = 0; i < order.size(); ++i) {
        keypoints[i] = found[std::size_t(order[i])];
        described.row(order[i]).copyTo(descriptors.row(int(i)));
    }
}

} // namespace Zelvane::Platform::Vision
