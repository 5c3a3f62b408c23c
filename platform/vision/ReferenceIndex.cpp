#include "platform/vision/ReferenceIndex.h"

#include <algorithm>
#include <numeric>

#include <opencv2/flann.hpp>

#include "platform/vision/ReferenceLibrary.h"

namespace Zelvane::Platform::Vision {

namespace {

// 20-bit keys in 10 tables probing one bit around each key: a true match (about 40 of
// 256 bits apart) shares a bucket in most tables, while a bucket of a thousand
// pictures' features still holds only a few.
constexpr int kTables = 10, kKeyBits = 20, kProbeLevel = 1;
constexpr float kRatio = 0.8f;
// Reference features closer than this (file pixels, relative to the picture's width)
// are one feature at two scales, not a rival match.
constexpr float kSamePlace = 0.01f;

} // namespace

ReferenceIndex::ReferenceIndex(const std::vector<ReferencePicture>& pictures) : _pictures(pictures.size()) {
    for (std::uint32_t p = 0; p < pictures.size(); ++p) {
        const ReferencePicture& picture = pictures[p];
        if (picture.descriptors.empty()) continue;
        _descriptors.push_back(picture.descriptors);
        for (const cv::KeyPoint& point : picture.keypoints)
            _owner.push_back({p, point.pt / picture.size.width});
    }
    if (_descriptors.rows == 0) return;
    _index = std::make_unique<cv::flann::Index>(
        _descriptors, cv::flann::LshIndexParams(kTables, kKeyBits, kProbeLevel), cvflann::FLANN_DIST_HAMMING);
}

ReferenceIndex::~ReferenceIndex() = default;

std::vector<std::size_t> ReferenceIndex::Candidates(const cv::Mat& descriptors, std::size_t most,
                                                    int minVotes) const {
    std::vector<std::size_t> ranked;
    if (!_index || descriptors.empty()) return ranked;
    cv::Mat indices, distances;
    {
        const std::lock_guard lock(_searchMutex);
        _index->knnSearch(descriptors, indices, distances, 3, cv::flann::SearchParams());
    }
    std::vector<int> votes(_pictures, 0);
    for (int q = 0; q < indices.rows; ++q) {
        const int* neighbour = indices.ptr<int>(q);
        const int* distance = distances.ptr<int>(q);
        if (neighbour[0] < 0) continue;
        const Owner& best = _owner[neighbour[0]];
        // The first neighbour that is another feature decides whether the best one stands out.
        bool distinct = true;
        for (int k = 1; k < 3; ++k) {
            if (neighbour[k] < 0) break;
            const Owner& other = _owner[neighbour[k]];
            if (other.picture == best.picture && cv::norm(other.point - best.point) < kSamePlace) continue;
            distinct = distance[0] < kRatio * distance[k];
            break;
        }
        votes[best.picture] += distinct;
    }
    for (std::size_t p = 0; p < votes.size(); ++p)
        if (votes[p] >= minVotes) ranked.push_back(p);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](std::size_t a, std::size_t b) { return votes[a] > votes[b]; });
    if (ranked.size() > most) ranked.resize(most);
    return ranked;
}

} // namespace Zelvane::Platform::Vision
