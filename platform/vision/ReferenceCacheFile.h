#pragma once
// The layout of a reference library's cache file: a header, one record per picture
// (keyed by the content hash of its file), every picture's descriptors, positions and
// corners one after another, working-size alignment images of the pictures whose
// files are large, and the search index's tables. Read through a mapping and checked
// field by field, never trusted: a file that does not add up is ignored and rebuilt.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/vision/ReferenceIndex.h"
#include "platform/vision/ReferenceLibrary.h"

namespace Zelvane::Platform::Vision {

struct CachedPicture {
    std::uint64_t hash;
    std::int32_t width, height;
    std::uint32_t firstFeature, features, indexed, firstCorner, corners;
    float unit;
    std::int32_t trackability, repeats;
    std::int32_t alignmentWidth, alignmentHeight; // 0: made from the picture's file
    std::uint64_t alignmentOffset;                // into the alignment bytes
};

struct ReferenceCacheView {
    std::span<const CachedPicture> pictures;
    std::span<const std::uint8_t> descriptors;
    std::span<const PackedPoint> points, corners;
    std::span<const std::uint8_t> alignment;
    IndexTables index;
};

// What a writer puts in the file.
struct ReferenceCacheContents {
    std::vector<CachedPicture> pictures;
    std::span<const std::uint8_t> descriptors;
    std::span<const PackedPoint> points, corners;
    std::vector<std::span<const std::uint8_t>> alignments; // per picture, empty for none
    IndexTables index;
};

std::optional<ReferenceCacheView> ReadReferenceCache(std::span<const std::uint8_t> file);
// Written beside `file` and renamed into place, so a reader never sees half a file;
// false when it cannot be written.
bool WriteReferenceCache(const std::filesystem::path& file, const ReferenceCacheContents& contents);

} // namespace Zelvane::Platform::Vision
