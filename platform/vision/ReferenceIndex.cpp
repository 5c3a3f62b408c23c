#include "platform/vision/ReferenceIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/vision/ReferenceLibrary.h"

namespace Zelvane::Platform::Vision {

namespace {

// Sixteen tables keyed on 10 to 16 bits, so a bucket holds about sixteen features
// whatever the library's size; a bucket twice as full as that holds features common
// to many pictures (flat paint, plain edges) and is passed over, like a stop word.
constexpr int kTables = 16, kMinKeyBits = 10, kMaxKeyBits = 16, kBucketTarget = 16;
constexpr int kBucketLimitFactor = 2;
constexpr float kRatio = 0.8f;
constexpr int kLeaderShare = 4;
// Reference features closer than this (in shares of the picture's width) are one
// feature found at two scales, not a rival match.
constexpr float kSamePlace = 0.01f;
constexpr int kDescriptorBytes = 32;

int Hamming(const std::uint8_t* a, const std::uint8_t* b) {
    int distance = 0;
    for (int i = 0; i < kDescriptorBytes; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        distance += std::popcount(x ^ y);
    }
    return distance;
}

} // namespace

ReferenceIndex::ReferenceIndex(const std::vector<ReferencePicture>& pictures) : _pictures(pictures.size()) {
    for (std::uint32_t p = 0; p < pictures.size(); ++p) {
        const ReferencePicture& picture = pictures[p];
        if (picture.descriptors.empty()) continue;
        _descriptors.push_back(picture.descriptors);
        for (const cv::KeyPoint& point : picture.keypoints)
            _owner.push_back({p, point.pt / float(picture.size.width)});
    }
    const std::size_t count = _owner.size();
    if (count == 0) return;
    const int keyBits =
        std::clamp(int(std::ceil(std::log2(double(count) / kBucketTarget))), kMinKeyBits, kMaxKeyBits);
    const std::size_t buckets = std::size_t(1) << keyBits;
    _bucketLimit =
        std::max<std::size_t>(kBucketLimitFactor * kBucketTarget, kBucketLimitFactor * count / buckets);
    _seen.assign(count, 0);
    cv::RNG rng(0x5eed); // the same tables on every start
    std::vector<std::uint32_t> keys(count);
    for (int t = 0; t < kTables; ++t) {
        Table& table = _tables.emplace_back();
        for (int b = 0; b < keyBits; ++b)
            table.bits.push_back(std::uint16_t(rng.uniform(0, 8 * kDescriptorBytes)));
        table.offsets.assign(buckets + 1, 0);
        for (std::size_t i = 0; i < count; ++i) {
            keys[i] = Key(table, _descriptors.ptr<std::uint8_t>(int(i)));
            ++table.offsets[keys[i] + 1];
        }
        for (std::size_t k = 0; k < buckets; ++k) table.offsets[k + 1] += table.offsets[k];
        table.ids.resize(count);
        std::vector<std::uint32_t> next(table.offsets.begin(), table.offsets.end() - 1);
        for (std::size_t i = 0; i < count; ++i) table.ids[next[keys[i]]++] = std::uint32_t(i);
    }
}

std::uint32_t ReferenceIndex::Key(const Table& table, const std::uint8_t* descriptor) const {
    std::uint32_t key = 0;
    for (std::uint16_t bit : table.bits) key = (key << 1) | ((descriptor[bit >> 3] >> (bit & 7)) & 1u);
    return key;
}

std::size_t ReferenceIndex::MemoryBytes() const {
    std::size_t bytes = _descriptors.total() + _owner.capacity() * sizeof(Owner) + _seen.capacity() * 4;
    for (const Table& table : _tables) bytes += (table.offsets.capacity() + table.ids.capacity()) * 4;
    return bytes;
}

std::vector<std::size_t> ReferenceIndex::Candidates(const cv::Mat& descriptors, std::size_t most,
                                                    int minVotes) const {
    std::vector<std::size_t> ranked;
    if (_owner.empty() || descriptors.empty()) return ranked;
    std::vector<int> votes(_pictures, 0);
    const std::lock_guard lock(_searchMutex);
    for (int q = 0; q < descriptors.rows; ++q) {
        const std::uint8_t* query = descriptors.ptr<std::uint8_t>(q);
        if (++_query == 0) std::fill(_seen.begin(), _seen.end(), _query++);
        // The three nearest features seen in the query's buckets.
        std::pair<int, std::uint32_t> nearest[3] = {{1 << 20, 0}, {1 << 20, 0}, {1 << 20, 0}};
        for (const Table& table : _tables) {
            const std::uint32_t key = Key(table, query);
            const std::uint32_t begin = table.offsets[key], end = table.offsets[key + 1];
            if (end - begin > _bucketLimit) continue;
            for (std::uint32_t i = begin; i < end; ++i) {
                const std::uint32_t id = table.ids[i];
                if (_seen[id] == _query) continue;
                _seen[id] = _query;
                const int distance = Hamming(query, _descriptors.ptr<std::uint8_t>(int(id)));
                if (distance >= nearest[2].first) continue;
                nearest[2] = {distance, id};
                std::sort(std::begin(nearest), std::end(nearest));
            }
        }
        if (nearest[0].first >= (1 << 20)) continue;
        const Owner& best = _owner[nearest[0].second];
        // The first neighbour that is another feature decides whether the best one stands out.
        bool distinct = true;
        for (int k = 1; k < 3 && nearest[k].first < (1 << 20); ++k) {
            const Owner& other = _owner[nearest[k].second];
            if (other.picture == best.picture && cv::norm(other.point - best.point) < kSamePlace) continue;
            distinct = nearest[0].first < kRatio * nearest[k].first;
            break;
        }
        votes[best.picture] += distinct;
    }
    // A picture with a small share of the leader's votes only shares common features with the frame.
    const int enough = std::max(minVotes, *std::max_element(votes.begin(), votes.end()) / kLeaderShare);
    for (std::size_t p = 0; p < votes.size(); ++p)
        if (votes[p] >= enough) ranked.push_back(p);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](std::size_t a, std::size_t b) { return votes[a] > votes[b]; });
    if (ranked.size() > most) ranked.resize(most);
    return ranked;
}

} // namespace Zelvane::Platform::Vision
