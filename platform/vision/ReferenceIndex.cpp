/*
 * Finds which reference pictures a frame may show by hashing binary descriptors into several
 * tables. The public constructor builds those tables from the features, while FromTables takes
 * over ready ones after checking them; both kinds are then read through the spans in _tables.
 * Candidates and SharedFeatures compute a key per table, walk that bucket's ids, compare whole
 * descriptors with Hamming and turn an id into its picture with PictureOf. Descriptors, points and
 * adopted tables are only viewed, so their storage must outlive the index.
 */
#include "platform/vision/ReferenceIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>

namespace Zelvane::Platform::Vision {

namespace {

// Eight tables keyed on 10 to 16 bits, so a bucket holds about sixteen features
// whatever the library's size; a bucket twice as full as that holds features common
// to many pictures (flat paint, plain edges) and is passed over, like a stop word.
constexpr std::uint32_t kTables = 8, kMinKeyBits = 10, kMaxKeyBits = 16, kBucketTarget = 16;
constexpr std::uint32_t kBucketLimitFactor = 2;
// The nearest feature must lie below this share of its rival's distance: 30 bits against 40 passes
// (30 < 32), 33 does not.
constexpr float kRatio = 0.8f;
// With 40 votes for the leader, a picture needs at least 10.
constexpr int kLeaderShare = 4;
// Reference features closer than this (in shares of the picture's width) are one
// feature found at two scales, not a rival match.
constexpr float kSamePlace = 0.01f;
// Above the 256 bits two descriptors can differ by, so it marks an empty slot.
constexpr int kFar = 1 << 20;
constexpr std::uint32_t kNone = ~std::uint32_t(0);

// Takes the 32 bytes as four words and counts differing bits, 0 to 256. Going through memcpy keeps
// the loads valid at any alignment.
int Hamming(const std::uint8_t* a, const std::uint8_t* b) {
    int distance = 0;
    for (int i = 0; i < ReferenceIndex::kDescriptorBytes; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        distance += std::popcount(x ^ y);
    }
    return distance;
}

} // namespace

// Leaves the _own vectors empty; the spans in `tables` stay the caller's to keep alive.
ReferenceIndex::ReferenceIndex(FeatureView features, const IndexTables& tables)
    : _features(std::move(features)), _tables(tables) {}

ReferenceIndex::ReferenceIndex(FeatureView features) : _features(std::move(features)) {
    std::vector<std::uint32_t> chosen;
    // firstFeature has one entry more than there are pictures, so the last one only ends the
    // range.
    for (std::size_t p = 0; p + 1 < _features.firstFeature.size(); ++p)
        for (std::uint32_t i = 0; i < _features.indexed[p]; ++i)
            chosen.push_back(_features.firstFeature[p] + i);
    const auto count = std::uint32_t(chosen.size());
    // _tables.count stays 0, which the searches test before they touch a table.
    if (count == 0) return;
    // 100000 features give log2(6250) = 12.6, so 13 bits and 8192 buckets of about 12; 1000
    // features would give 6 bits and are raised to 10.
    const auto keyBits = std::uint32_t(std::clamp(int(std::ceil(std::log2(double(count) / kBucketTarget))),
                                                  int(kMinKeyBits), int(kMaxKeyBits)));
    const std::uint32_t buckets = 1u << keyBits;
    cv::RNG rng(0x5eed); // the same tables on every start
    for (std::uint32_t b = 0; b < kTables * keyBits; ++b)
        _ownBits.push_back(std::uint16_t(rng.uniform(0, 8 * kDescriptorBytes)));
    // Set before the loop below because Key reads keyBits and bits from here. The bucket limit is
    // at least 32 and grows only once keyBits has reached its cap: 2097152 features in 65536
    // buckets give 64.
    _tables = {kTables,  keyBits,
               count,    std::max(kBucketLimitFactor * kBucketTarget, kBucketLimitFactor * count / buckets),
               _ownBits, {},
               {}};
    // One offset more than buckets, so offsets[key + 1] also exists for the last key.
    _ownOffsets.assign(std::size_t(kTables) * (buckets + 1), 0);
    _ownIds.resize(std::size_t(kTables) * count);
    std::vector<std::uint32_t> keys(count);
    for (std::uint32_t t = 0; t < kTables; ++t) {
        std::uint32_t* offsets = _ownOffsets.data() + std::size_t(t) * (buckets + 1);
        // A counting sort: sizes are counted one place up, so the running sum turns them into
        // starts. Sizes 2, 0, 3 become offsets 0, 2, 2, 5.
        for (std::uint32_t i = 0; i < count; ++i) {
            keys[i] = Key(t, Descriptor(chosen[i]));
            ++offsets[keys[i] + 1];
        }
        for (std::uint32_t k = 0; k < buckets; ++k) offsets[k + 1] += offsets[k];
        // A separate write cursor per bucket, as the offsets themselves must remain the starts.
        std::vector<std::uint32_t> next(offsets, offsets + buckets);
        std::uint32_t* ids = _ownIds.data() + std::size_t(t) * count;
        for (std::uint32_t i = 0; i < count; ++i) ids[next[keys[i]]++] = chosen[i];
    }
    _tables.offsets = _ownOffsets;
    _tables.ids = _ownIds;
}

std::unique_ptr<ReferenceIndex> ReferenceIndex::FromTables(FeatureView features, const IndexTables& tables) {
    // A cache file is checked, not trusted: every id and offset must lie where it may.
    const std::uint32_t count =
        std::accumulate(features.indexed.begin(), features.indexed.end(), std::uint32_t(0));
    // Checked before the sizes below are computed, so the shift and the products stay small.
    if (tables.tables == 0 || tables.tables > 64 || tables.keyBits == 0 || tables.keyBits > 24 ||
        tables.count != count)
        return nullptr;
    const std::size_t buckets = std::size_t(1) << tables.keyBits;
    if (tables.bits.size() != std::size_t(tables.tables) * tables.keyBits ||
        tables.offsets.size() != tables.tables * (buckets + 1) ||
        tables.ids.size() != std::size_t(tables.tables) * count)
        return nullptr;
    // A descriptor has 256 bits; a higher number would make Key read past its end.
    if (std::any_of(tables.bits.begin(), tables.bits.end(), [](std::uint16_t bit) { return bit >= 256; }))
        return nullptr;
    // Starting at 0, ending at count and never falling keeps each bucket inside its table's ids.
    for (std::uint32_t t = 0; t < tables.tables; ++t) {
        const auto offsets = tables.offsets.subspan(t * (buckets + 1), buckets + 1);
        if (offsets.front() != 0 || offsets.back() != count ||
            !std::is_sorted(offsets.begin(), offsets.end()))
            return nullptr;
    }
    const std::size_t total = features.points.size();
    if (std::any_of(tables.ids.begin(), tables.ids.end(), [&](std::uint32_t id) { return id >= total; }))
        return nullptr;
    return std::unique_ptr<ReferenceIndex>(new ReferenceIndex(std::move(features), tables));
}

// The first sampled bit ends up highest. Bit 13 is bit 5 of byte 1. Cached tables depend on this
// order, so changing it makes them miss their buckets.
std::uint32_t ReferenceIndex::Key(std::uint32_t table, const std::uint8_t* descriptor) const {
    std::uint32_t key = 0;
    for (std::uint16_t bit : _tables.bits.subspan(std::size_t(table) * _tables.keyBits, _tables.keyBits))
        key = (key << 1) | ((descriptor[bit >> 3] >> (bit & 7)) & 1u);
    return key;
}

// Steps back from the first start beyond the feature. With starts 0, 500, 500, 900, feature 500
// belongs to picture 2, as picture 1 is empty. The feature must be below the total.
std::uint32_t ReferenceIndex::PictureOf(std::uint32_t feature) const {
    const auto& first = _features.firstFeature;
    return std::uint32_t(std::upper_bound(first.begin(), first.end(), feature) - first.begin() - 1);
}

std::size_t ReferenceIndex::MemoryBytes() const {
    return _tables.bits.size_bytes() + _tables.offsets.size_bytes() + _tables.ids.size_bytes() +
           _features.firstFeature.size() * 8 + _features.unitShare.size() * 4;
}

// Counts a feature at most once per other picture, however many tables or neighbours match. The
// picture's own entry stays 0, and an index out of range gives all zeros.
std::vector<int> ReferenceIndex::SharedFeatures(std::size_t picture, int maxDistance) const {
    const std::size_t pictures = _features.firstFeature.size() - 1;
    std::vector<int> shared(pictures, 0);
    if (_tables.count == 0 || picture >= pictures) return shared;
    const std::size_t buckets = std::size_t(1) << _tables.keyBits;
    std::vector<std::uint32_t> seen(pictures, kNone); // the last feature that counted for each picture
    for (std::uint32_t k = 0; k < _features.indexed[picture]; ++k) {
        const std::uint32_t feature = _features.firstFeature[picture] + k;
        const std::uint8_t* query = Descriptor(feature);
        for (std::uint32_t t = 0; t < _tables.tables; ++t) {
            const std::uint32_t* offsets = _tables.offsets.data() + t * (buckets + 1);
            const std::uint32_t key = Key(t, query);
            if (offsets[key + 1] - offsets[key] > _tables.bucketLimit) continue; // as a search passes it over
            const std::uint32_t* ids = _tables.ids.data() + std::size_t(t) * _tables.count;
            for (std::uint32_t i = offsets[key]; i < offsets[key + 1]; ++i) {
                const std::uint32_t owner = PictureOf(ids[i]);
                // Tested before the distance, which is the dearer step.
                if (owner == picture || seen[owner] == feature) continue;
                if (Hamming(query, Descriptor(ids[i])) > maxDistance) continue;
                seen[owner] = feature;
                ++shared[owner];
            }
        }
    }
    return shared;
}

std::vector<std::size_t> ReferenceIndex::Candidates(const cv::Mat& descriptors, std::size_t most,
                                                    int minVotes) const {
    std::vector<std::size_t> ranked;
    if (_tables.count == 0 || descriptors.empty()) return ranked;
    const std::size_t pictures = _features.firstFeature.size() - 1;
    std::vector<int> votes(pictures, 0);
    const std::size_t buckets = std::size_t(1) << _tables.keyBits;
    for (int q = 0; q < descriptors.rows; ++q) {
        const std::uint8_t* query = descriptors.ptr<std::uint8_t>(q);
        // The three nearest features seen in the query's buckets.
        std::pair<int, std::uint32_t> nearest[3] = {{kFar, kNone}, {kFar, kNone}, {kFar, kNone}};
        for (std::uint32_t t = 0; t < _tables.tables; ++t) {
            const std::uint32_t* offsets = _tables.offsets.data() + t * (buckets + 1);
            const std::uint32_t key = Key(t, query);
            const std::uint32_t begin = offsets[key], end = offsets[key + 1];
            if (end - begin > _tables.bucketLimit) continue;
            const std::uint32_t* ids = _tables.ids.data() + std::size_t(t) * _tables.count;
            for (std::uint32_t i = begin; i < end; ++i) {
                const std::uint32_t id = ids[i];
                // Found in an earlier table already.
                if (id == nearest[0].second || id == nearest[1].second || id == nearest[2].second) continue;
                const int distance = Hamming(query, Descriptor(id));
                // nearest[2] is the worst of the three kept, so a feature no nearer than it cannot
                // enter.
                if (distance >= nearest[2].first) continue;
                nearest[2] = {distance, id};
                std::sort(std::begin(nearest), std::end(nearest));
            }
        }
        if (nearest[0].first >= kFar) continue;
        const std::uint32_t best = nearest[0].second, owner = PictureOf(best);
        // Both axes are scaled by the picture's width, so distances are not stretched on pictures
        // that are not square.
        const auto at = [&](std::uint32_t id, std::uint32_t picture) {
            const PackedPoint& p = _features.points[id];
            return cv::Point2f(p.x, p.y) * _features.unitShare[picture];
        };
        // The first neighbour that is another feature decides whether the best one stands out.
        bool distinct = true;
        // With distances 20, 22 and 30, where the 22 lies at the best one's place, 30 is the rival
        // and 20 < 24 counts. Without a rival the feature counts too.
        for (int k = 1; k < 3 && nearest[k].first < kFar; ++k) {
            const std::uint32_t other = PictureOf(nearest[k].second);
            if (other == owner && cv::norm(at(nearest[k].second, other) - at(best, owner)) < kSamePlace)
                continue;
            distinct = nearest[0].first < kRatio * nearest[k].first;
            break;
        }
        votes[owner] += distinct;
    }
    // A picture with a small share of the leader's votes only shares common features with the frame.
    const int enough = std::max(minVotes, *std::max_element(votes.begin(), votes.end()) / kLeaderShare);
    // Collected in library order, which the stable sort keeps among equal votes.
    for (std::size_t p = 0; p < votes.size(); ++p)
        if (votes[p] >= enough) ranked.push_back(p);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](std::size_t a, std::size_t b) { return votes[a] > votes[b]; });
    if (ranked.size() > most) ranked.resize(most);
    return ranked;
}

} // namespace Zelvane::Platform::Vision
