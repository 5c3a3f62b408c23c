#pragma once
// One search index over the features of every reference picture, so a frame is
// searched in about the same time whether the library holds eight pictures or a
// thousand: each frame feature looks up its nearest reference features in hash
// tables keyed on a few of its bits (locality-sensitive hashing), votes for the
// picture the nearest belongs to, and only the pictures with the most votes are
// verified one by one.

#include <cstdint>
#include <mutex>
#include <vector>

#include <opencv2/core.hpp>

namespace Zelvane::Platform::Vision {

struct ReferencePicture;

class ReferenceIndex {
public:
    explicit ReferenceIndex(const std::vector<ReferencePicture>& pictures);

    // Up to `most` pictures (indices into the library), most votes first; a picture
    // needs at least `minVotes` frame features whose nearest reference feature is its
    // own and clearly nearer than any other, and a quarter of the leader's votes.
    std::vector<std::size_t> Candidates(const cv::Mat& descriptors, std::size_t most, int minVotes) const;
    std::size_t features() const { return _owner.size(); }
    std::size_t MemoryBytes() const;

private:
    struct Owner {
        std::uint32_t picture;
        cv::Point2f point; // in shares of the picture's width
    };
    // The features whose key (the descriptor's bits at `bits`) is k are ids[offsets[k]..offsets[k+1]).
    struct Table {
        std::vector<std::uint16_t> bits;
        std::vector<std::uint32_t> offsets, ids;
    };
    std::uint32_t Key(const Table& table, const std::uint8_t* descriptor) const;

    cv::Mat _descriptors;
    std::vector<Owner> _owner;
    std::size_t _pictures = 0;
    std::vector<Table> _tables;
    std::size_t _bucketLimit = 0; // fuller buckets hold features too common to tell pictures apart
    mutable std::vector<std::uint32_t> _seen; // per feature: the last query that looked at it
    mutable std::uint32_t _query = 0;
    mutable std::mutex _searchMutex;
};

} // namespace Zelvane::Platform::Vision
