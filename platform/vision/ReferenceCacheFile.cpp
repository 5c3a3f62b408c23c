/*
 * Saves a library's features, alignment images and index as one binary file and opens such a file
 * without copying its tables. The file is a Header followed by the sections of the Section enum,
 * each starting on a kAlign boundary. WriteReferenceCache works out the offsets first and then
 * streams the sections in that order. ReadReferenceCache checks the header, the section sizes and
 * each picture's ranges before it returns a view. The view's spans point into the bytes passed in,
 * so those must outlive it.
 */
#include "platform/vision/ReferenceCacheFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/storage/IOException.h"
#include "platform/storage/PartialFile.h"

namespace Zelvane::Platform::Vision {

namespace {

// Bumped whenever the feature parameters or the layout change: old files are then ignored.
constexpr std::uint32_t kVersion = 3;
constexpr char kMagic[4] = {'Z', 'V', 'R', 'L'};
// Sections are read in place as arrays of their own types, so each has to start at an address that
// suits them.
constexpr std::uint64_t kAlign = 64;
// Two sides of this length multiply to 10^10, which no longer fits 32 bits; PictureFits therefore
// multiplies in 64.
constexpr std::int32_t kLargestSide = 100000;

// The order is the order in the file, and the size arrays in both functions follow it. kSections
// is the count and has to stay last.
enum Section { kPictures, kDescriptors, kPoints, kCorners, kAlignment, kBits, kOffsets, kIds, kSections };

// Written and read as raw bytes, so the order and types of the fields are the file format. The
// reserved field brings the 32-bit part to 40 bytes, so the 64-bit fields follow without hidden
// padding.
struct Header {
    char magic[4];
    std::uint32_t version;
    std::uint32_t pictures, features, corners;
    std::uint32_t tables, keyBits, indexed, bucketLimit;
    std::uint32_t reserved;
    std::uint64_t fileBytes;
    std::uint64_t offset[kSections], bytes[kSections];
};

// Rounds up to the next multiple of 64: 176 becomes 192, and 192 stays 192.
std::uint64_t Aligned(std::uint64_t at) { return (at + kAlign - 1) / kAlign * kAlign; }

template <typename T>
std::span<const T> As(std::span<const std::uint8_t> file, const Header& header, Section s) {
    // Nothing is checked here, so a section's offset and size must have been compared with the
    // file before this is called.
    return {reinterpret_cast<const T*>(file.data() + header.offset[s]),
            static_cast<std::size_t>(header.bytes[s] / sizeof(T))};
}

// Pictures must lie end to end: `feature` and `corner` are the totals of the pictures before this
// one, and each range has to start there. The totals never exceed the header's counts, and the
// alignment offset is compared before it is subtracted, so the unsigned differences do not wrap.
// The order of these conditions matters for that reason.
bool PictureFits(const CachedPicture& p, const Header& header, std::uint32_t feature, std::uint32_t corner) {
    return p.width > 0 && p.height > 0 && p.width <= kLargestSide && p.height <= kLargestSide &&
           p.firstFeature == feature && p.features <= header.features - feature && p.indexed <= p.features &&
           p.firstCorner == corner && p.corners <= header.corners - corner && std::isfinite(p.unit) &&
           p.unit > 0 && p.trackability >= 0 && p.trackability <= 100 && p.alignmentWidth >= 0 &&
           p.alignmentHeight >= 0 && p.alignmentWidth <= p.width && p.alignmentHeight <= p.height &&
           p.alignmentOffset <= header.bytes[kAlignment] &&
           std::uint64_t(p.alignmentWidth) * std::uint64_t(p.alignmentHeight) <=
               header.bytes[kAlignment] - p.alignmentOffset;
}

} // namespace

std::optional<ReferenceCacheView> ReadReferenceCache(std::span<const std::uint8_t> file) {
    if (file.size() < sizeof(Header)) return std::nullopt;
    Header header;
    // Copied out, so reading the header asks nothing of the alignment of the file's bytes.
    std::memcpy(&header, file.data(), sizeof header);
    // The stored length catches a file that was cut short or has grown.
    if (!std::equal(std::begin(kMagic), std::end(kMagic), header.magic) || header.version != kVersion ||
        header.fileBytes != file.size())
        return std::nullopt;
    // Each size follows from the header's counts, except the alignment images, which have no
    // count; their size is taken as given and PictureFits checks each image against it. An offsets
    // table has one entry more than there are keys: 16 key bits make 65537 entries of 4 bytes. The
    // test for 32 bits comes before the shift, to keep that within reason.
    const std::uint64_t expected[kSections] = {
        std::uint64_t(header.pictures) * sizeof(CachedPicture),
        std::uint64_t(header.features) * ReferenceIndex::kDescriptorBytes,
        std::uint64_t(header.features) * sizeof(PackedPoint),
        std::uint64_t(header.corners) * sizeof(PackedPoint),
        header.bytes[kAlignment],
        std::uint64_t(header.tables) * header.keyBits * sizeof(std::uint16_t),
        header.keyBits < 32 ? std::uint64_t(header.tables) * ((std::uint64_t(1) << header.keyBits) + 1) * 4
                            : 0,
        std::uint64_t(header.tables) * header.indexed * 4,
    };
    // The offset is compared first and the size then with what is left after it, since adding the
    // two could overflow.
    for (int s = 0; s < kSections; ++s)
        if (header.bytes[s] != expected[s] || header.offset[s] % kAlign != 0 ||
            header.offset[s] > file.size() || header.bytes[s] > file.size() - header.offset[s])
            return std::nullopt;

    ReferenceCacheView view;
    view.pictures = As<CachedPicture>(file, header, kPictures);
    view.descriptors = As<std::uint8_t>(file, header, kDescriptors);
    view.points = As<PackedPoint>(file, header, kPoints);
    view.corners = As<PackedPoint>(file, header, kCorners);
    view.alignment = As<std::uint8_t>(file, header, kAlignment);
    std::uint32_t feature = 0, corner = 0;
    for (const CachedPicture& picture : view.pictures) {
        if (!PictureFits(picture, header, feature, corner)) return std::nullopt;
        feature += picture.features;
        corner += picture.corners;
    }
    // The pictures have to account for all features and corners, with none left over at the end.
    if (feature != header.features || corner != header.corners) return std::nullopt;
    view.index = {header.tables,
                  header.keyBits,
                  header.indexed,
                  header.bucketLimit,
                  As<std::uint16_t>(file, header, kBits),
                  As<std::uint32_t>(file, header, kOffsets),
                  As<std::uint32_t>(file, header, kIds)};
    return view;
}

bool WriteReferenceCache(const std::filesystem::path& file, const ReferenceCacheContents& contents) {
    std::error_code error;
    // The error is not looked at: if the directory is still missing, creating the file fails and
    // the function reports that.
    std::filesystem::create_directories(file.parent_path(), error);
    Header header{};
    std::copy(std::begin(kMagic), std::end(kMagic), header.magic);
    header.version = kVersion;
    header.pictures = std::uint32_t(contents.pictures.size());
    header.features = std::uint32_t(contents.points.size());
    header.corners = std::uint32_t(contents.corners.size());
    header.tables = contents.index.tables;
    header.keyBits = contents.index.keyBits;
    header.indexed = contents.index.count;
    header.bucketLimit = contents.index.bucketLimit;
    std::uint64_t alignmentBytes = 0;
    for (const auto& alignment : contents.alignments) alignmentBytes += alignment.size();
    // Sizes come from the spans themselves, while the reader derives them from the header's
    // counts. Spans that disagree with the counts give a file that the reader turns down.
    const std::uint64_t sizes[kSections] = {contents.pictures.size() * sizeof(CachedPicture),
                                            contents.descriptors.size(),
                                            contents.points.size_bytes(),
                                            contents.corners.size_bytes(),
                                            alignmentBytes,
                                            contents.index.bits.size_bytes(),
                                            contents.index.offsets.size_bytes(),
                                            contents.index.ids.size_bytes()};
    // The header takes 176 bytes, so the first section starts at 192. One of 100 bytes there ends
    // at 292, and the next starts at 320.
    std::uint64_t at = Aligned(sizeof(Header));
    for (int s = 0; s < kSections; ++s) {
        header.offset[s] = at;
        header.bytes[s] = sizes[s];
        at = Aligned(at + sizes[s]);
    }
    // Includes the padding after the last section, as pad writes that too; otherwise the reader's
    // length check would fail.
    header.fileBytes = at;

    try {
        // A name of its own, so two runs writing the same cache never write into one file.
        PartialFile partial(file.string());
        std::ofstream out(partial.path(), std::ios::binary | std::ios::trunc);
        if (!out) return false;
        static const char zeros[kAlign] = {};
        const auto put = [&](const void* data, std::uint64_t bytes) {
            out.write(static_cast<const char*>(data), std::streamsize(bytes));
        };
        // Fills the gap up to the next section, or to the end of the file after the last one. The
        // gap is shorter than kAlign, so the one block of zeros is enough.
        const auto pad = [&](int section) {
            const std::uint64_t end = header.offset[section] + header.bytes[section];
            const std::uint64_t next =
                section + 1 < kSections ? header.offset[section + 1] : header.fileBytes;
            put(zeros, next - end);
        };
        // The stream only moves forward, so the calls below must keep the order of Section and pad
        // after each one; otherwise data would not land at the offsets already in the header.
        put(&header, sizeof header);
        put(zeros, header.offset[0] - sizeof header);
        put(contents.pictures.data(), sizes[kPictures]);
        pad(kPictures);
        put(contents.descriptors.data(), sizes[kDescriptors]);
        pad(kDescriptors);
        put(contents.points.data(), sizes[kPoints]);
        pad(kPoints);
        put(contents.corners.data(), sizes[kCorners]);
        pad(kCorners);
        // Images follow each other without padding. The alignmentOffset values are written as the
        // caller set them, so they must count from the start of this section in the same order.
        for (const auto& alignment : contents.alignments) put(alignment.data(), alignment.size());
        pad(kAlignment);
        put(contents.index.bits.data(), sizes[kBits]);
        pad(kBits);
        put(contents.index.offsets.data(), sizes[kOffsets]);
        pad(kOffsets);
        put(contents.index.ids.data(), sizes[kIds]);
        pad(kIds);
        out.close();
        // Checked after closing, when buffered bytes have been flushed, so an incomplete file is
        // never moved into place.
        if (!out) return false;
        partial.MoveIntoPlace();
        return true;
    } catch (const IOException&) {
        return false;
    }
}

} // namespace Zelvane::Platform::Vision
