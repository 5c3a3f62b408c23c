#pragma once
// One search index over the features of every reference picture, so a frame is
// searched in about the same time whether the library holds eight pictures or a
// thousand: each frame feature looks up its nearest reference features (binary
// LSH), votes for the picture they belong to, and only the pictures with the most
// votes are verified one by one.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <opencv2/core.hpp>

namespace cv::flann {
class Index;
}

namespace Zelvane::Platform::Vision {

struct ReferencePicture;

class ReferenceIndex {
public:
    explicit ReferenceIndex(const std::vector<ReferencePicture>& pictures);
    ~ReferenceIndex();

    // Up to `most` pictures (indices into the library), most votes first; a picture
    // needs at least `minVotes` frame features whose nearest reference feature is its own.
    std::vector<std::size_t> Candidates(const cv::Mat& descriptors, std::size_t most, int minVotes) const;
    std::size_t features() const { return _owner.size(); }

private:
    struct Owner {
        std::uint32_t picture;
        cv::Point2f point;
    };
    cv::Mat _descriptors; // the index refers to these rows
    std::vector<Owner> _owner;
    std::size_t _pictures = 0;
    std::unique_ptr<cv::flann::Index> _index;
    mutable std::mutex _searchMutex; // the index keeps search state of its own
};

} // namespace Zelvane::Platform::Vision
