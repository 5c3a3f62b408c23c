#pragma once
// One search index over the features of every reference picture, so a frame is
// searched in about the same time whether the library holds eight pictures or a
// thousand: each frame feature looks up its nearest reference features in hash
// tables keyed on a few of its bits (locality-sensitive hashing), votes for the
// picture the nearest belongs to, and only the pictures with the most votes are
// verified one by one. The index reads the library's own descriptors and
// positions; its tables are built here or read with the library's cache file.

#include <cstdint>
#include <span>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/vision/ReferenceLibrary.h"

namespace Zelvane::Platform::Vision {

// Every picture's features, one after another, as the library stores them.
struct FeatureView {
    std::span<const std::uint8_t> descriptors; // 32 bytes a feature
    std::span<const PackedPoint> points;
    std::vector<std::uint32_t> firstFeature; // per picture, then the total
    std::vector<std::uint32_t> indexed;      // per picture: how many of its first features are indexed
    std::vector<float> unitShare;            // per picture: a packed unit in shares of its width
};

// The hash tables: table t keys on the descriptor bits bits[t * keyBits ...]; the
// features whose key is k are ids[t * count + offsets[t * (2^keyBits + 1) + k] ...].
struct IndexTables {
    std::uint32_t tables = 0, keyBits = 0, count = 0;
    std::uint32_t bucketLimit = 0; // fuller buckets hold features too common to tell pictures apart
    std::span<const std::uint16_t> bits;
    std::span<const std::uint32_t> offsets, ids;
};

class ReferenceIndex {
public:
    static constexpr int kDescriptorBytes = 32;

    explicit ReferenceIndex(FeatureView features);
    // Tables read from a cache file; nothing when they do not fit the features.
    static std::unique_ptr<ReferenceIndex> FromTables(FeatureView features, const IndexTables& tables);

    // Up to `most` pictures (indices into the library), most votes first; a picture
    // needs at least `minVotes` frame features whose nearest reference feature is its
    // own and clearly nearer than any other, and a quarter of the leader's votes.
    std::vector<std::size_t> Candidates(const cv::Mat& descriptors, std::size_t most, int minVotes) const;
    // For each picture, how many of `picture`'s indexed features have a feature of it
    // within `maxDistance` bits: pictures that share many are hard to tell apart.
    std::vector<int> SharedFeatures(std::size_t picture, int maxDistance) const;
    // Features of all pictures the index can tell apart, and how many of them it holds.
    std::size_t features() const { return _features.points.size(); }
    std::size_t indexedFeatures() const { return _tables.count; }
    const IndexTables& tables() const { return _tables; }
    // Bytes of the tables (the descriptors are the library's).
    std::size_t MemoryBytes() const;

private:
    ReferenceIndex(FeatureView features, const IndexTables& tables);
    std::uint32_t Key(std::uint32_t table, const std::uint8_t* descriptor) const;
    std::uint32_t PictureOf(std::uint32_t feature) const;
    const std::uint8_t* Descriptor(std::uint32_t feature) const {
        return _features.descriptors.data() + std::size_t(feature) * kDescriptorBytes;
    }

    FeatureView _features;
    IndexTables _tables;
    std::vector<std::uint16_t> _ownBits;
    std::vector<std::uint32_t> _ownOffsets, _ownIds;
};

} // namespace Zelvane::Platform::Vision
