/*
 * Turns reference pictures into packed features and keeps them in one shared storage, either owned
 * vectors or views of a mapped cache file. Load tries to adopt the cache whole, else copies what
 * it knows, builds the rest, writes a new file and maps that. Build makes one picture's features,
 * Append joins them to the storage, and Reseat then points the pictures at their slices again. The
 * search index and the alignment images of small files are made on demand, each behind its own
 * mutex. Whatever changes the storage must also reseat the pictures and drop the index, since both
 * hold views into it.
 */
#include "platform/vision/ReferenceLibrary.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numeric>

#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "platform/image/ImageDecoder.h"
#include "platform/vision/MappedFile.h"
#include "platform/vision/OrbFeatures.h"
#include "platform/vision/ReferenceCacheFile.h"
#include "platform/vision/ReferenceIndex.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

namespace {

// ORB's pyramid (8 levels of 1.2) spans 3.6 times; the small set starts inside it.
constexpr double kSmallSetStep = 2.5;
// In pixels of the longer side: a working image of 640 gives 256 and gets a small set, one of 450
// gives 180 and does not.
constexpr int kSmallestSetSide = 200;
// Of the indexed features, this share comes from the working set, the rest from the small one.
constexpr double kIndexedWorkingShare = 0.75;
// A file at most this many times the working side is decoded again for its alignment
// image when needed; a larger one keeps a working-size copy in the cache file.
constexpr int kDecodedAgainUpTo = 2;
constexpr int kMostCorners = 300;

// A single-channel image is returned as it is, sharing its pixels. Colour is read in OpenCV's BGR
// order here, unlike the decoder's RGBA.
cv::Mat Gray(const cv::Mat& image) {
    if (image.channels() == 1) return image;
    cv::Mat gray;
    cv::cvtColor(image, gray, image.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    return gray;
}

// At scale 1 the result shares the input's pixels, which Build checks for. Each side is rounded on
// its own and kept at one pixel or more, so the scale reached can differ slightly from the one
// asked for; callers derive it from the resulting size.
cv::Mat Resized(const cv::Mat& gray, double scale) {
    if (scale == 1) return gray;
    cv::Mat out;
    cv::resize(
        gray, out,
        {std::max(1, int(std::lround(gray.cols * scale))), std::max(1, int(std::lround(gray.rows * scale)))},
        0, 0, cv::INTER_AREA);
    return out;
}

// Brings the longer side down to kWorkingSide; a smaller picture is never enlarged.
double WorkingScale(cv::Size size) {
    return std::min(1.0, double(ReferenceLibrary::kWorkingSide) / std::max(size.width, size.height));
}

// Rounds to the nearest unit. A longest side of 13107 pixels has units of 0.2 pixel, so x = 100 is
// stored as 500. The clamp keeps a point slightly outside the picture from wrapping round in 16
// bits.
PackedPoint Pack(cv::Point2f point, float unit) {
    const auto pack = [&](float v) { return std::uint16_t(std::clamp(std::lround(v / unit), 0L, 65535L)); };
    return {pack(point.x), pack(point.y)};
}

// Reads a whole regular file or throws a VisionException.
std::string ReadBytes(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in || !std::filesystem::is_regular_file(file, error))
        throw VisionException("Cannot read reference image '" + file.string() + "'");
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if (size > ImageDecoder::kMaxFileBytes)
        throw VisionException("Reference image '" + file.string() + "' is larger than " +
                              std::to_string(ImageDecoder::kMaxFileBytes >> 20) + " MB");
    std::string bytes(size, '\0');
    // Also fails when the file has shrunk since its size was taken.
    if (!in.read(bytes.data(), std::streamsize(size)))
        throw VisionException("Cannot read reference image '" + file.string() + "'");
    return bytes;
}

// Decoder errors leave as VisionException, the one type Alignment catches.
cv::Mat DecodeGray(std::string_view bytes, const std::string& name) {
    try {
        DecodedImage pixels = ImageDecoder::DecodeMemory(bytes, name);
        cv::Mat gray;
        // The Mat only views the decoder's buffer; the conversion writes into memory of its own,
        // so the result outlives `pixels`.
        cv::cvtColor(cv::Mat(pixels.height, pixels.width, CV_8UC4, pixels.rgba.data()), gray,
                     cv::COLOR_RGBA2GRAY);
        return gray;
    } catch (const ImageDecodeError& error) {
        throw VisionException(error.what());
    }
}

// Before any OpenCV call, which would assert on a picture a pixel or two wide.
const cv::Mat& RequireTrackableSize(const cv::Mat& gray, const std::string& name) {
    if (std::min(gray.cols, gray.rows) < ReferenceLibrary::kSmallestSide)
        throw VisionException("Reference image '" + name + "' is " + std::to_string(gray.cols) + "x" +
                              std::to_string(gray.rows) + " pixels, too small to track (at least " +
                              std::to_string(ReferenceLibrary::kSmallestSide) + " on each side)");
    // Hands back its argument so the check can wrap a call's parameter. A temporary passed in
    // lives only until that whole expression ends, so the result must not be stored.
    return gray;
}

// A view only: the string must outlive it.
std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

// One picture's features as built, before they join the library's storage.
struct ReferenceLibrary::Built {
    // In pixels of the file, not of the working image.
    cv::Size size;
    // File pixels per packed step.
    float unit = 1;
    // 32 bytes a feature, in the same order as `points`.
    std::vector<std::uint8_t> descriptors;
    std::vector<PackedPoint> points, corners;
    // How many features at the front go into the search index.
    std::uint32_t indexed = 0;
    int trackability = 0;
    bool repeats = false;
    cv::Mat alignment; // kept in the library (and its cache file) only where the file is not decoded again
};

// Every picture's features one after another: views of the mapped cache file, or of
// the vectors here for a library built in memory.
struct ReferenceLibrary::Storage {
    struct Entry {
        // Counted in features and corners, not in bytes.
        std::uint32_t firstFeature = 0, features = 0, indexed = 0, firstCorner = 0, corners = 0;
        cv::Mat alignment; // kept: in memory, or a view of the mapping; empty: decoded from the file
    };
    // What readers use; for a mapped library the own vectors below stay empty.
    std::span<const std::uint8_t> descriptors;
    std::span<const PackedPoint> points, corners;
    std::vector<std::uint8_t> ownDescriptors;
    std::vector<PackedPoint> ownPoints, ownCorners;
    std::vector<Entry> entries;

    // Makes the storage independent of a mapping. Does nothing when the views already show the own
    // vectors; with no points at all it goes through the copies, which then cost little.
    void Own() {
        if (ownPoints.data() == points.data() && !points.empty()) return;
        ownDescriptors.assign(descriptors.begin(), descriptors.end());
        ownPoints.assign(points.begin(), points.end());
        ownCorners.assign(corners.begin(), corners.end());
        // An alignment image may be a view of the mapping, so it needs a deep copy as well.
        for (Entry& entry : entries) entry.alignment = entry.alignment.clone();
        Point();
    }
    // Needed after each change to the own vectors, because growing may move them and leave the
    // views dangling.
    void Point() {
        descriptors = ownDescriptors;
        points = ownPoints;
        corners = ownCorners;
    }
};

// Unpacks into pixels of the picture's file.
std::vector<cv::Point2f> ReferencePicture::Corners() const {
    std::vector<cv::Point2f> out;
    out.reserve(corners.size());
    for (const PackedPoint& corner : corners) out.emplace_back(corner.x * unit, corner.y * unit);
    return out;
}

// Counts features per cell, row by row. With a width of 1000 and a grid of 4, x = 999 falls into
// column 3; x = 1000 would give 4 and is clamped to 3.
std::vector<int> ReferencePicture::FeatureCells(int grid) const {
    const auto side = static_cast<std::size_t>(grid);
    std::vector<int> cells(side * side, 0);
    for (std::size_t i = 0; i < features(); ++i) {
        const cv::Point2f at = Point(i);
        const int x = std::clamp(int(at.x * grid / size.width), 0, grid - 1);
        const int y = std::clamp(int(at.y * grid / size.height), 0, grid - 1);
        ++cells[static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)];
    }
    return cells;
}

// An empty Storage from the start, so the other methods use it without a null check.
ReferenceLibrary::ReferenceLibrary() : _storage(std::make_unique<Storage>()) {}

// Defined here, where Storage is a complete type, as deleting it requires.
ReferenceLibrary::~ReferenceLibrary() = default;

// The key of the cache records: with another hash function, pictures in existing files would no
// longer be recognised and would be built again.
std::uint64_t ReferenceLibrary::ContentHash(std::span<const std::uint8_t> bytes) {
    return XXH3_64bits(bytes.data(), bytes.size());
}

std::shared_ptr<ReferenceLibrary>
ReferenceLibrary::Load(const std::vector<ReferenceSource>& sources,
                       const std::optional<std::filesystem::path>& cacheFile) {
    auto library = std::make_shared<ReferenceLibrary>();
    std::vector<std::uint64_t> hashes;
    // Files are read one at a time for their hash and released. An unreadable one throws here,
    // even if the cache holds its features.
    for (const ReferenceSource& source : sources)
        hashes.push_back(ContentHash(AsBytes(ReadBytes(source.file))));
    const auto mapping = cacheFile ? MappedFile::Open(*cacheFile) : nullptr;
    // The quick way: the file holds just these pictures in this order.
    if (mapping && library->AdoptCache(mapping, sources, hashes)) return library;

    // Pictures the old file knows by their content are copied from it; the others are built.
    std::optional<ReferenceCacheView> old;
    // The pointers lead into the mapping, which `mapping` keeps open until this function returns.
    // Of records with equal hashes the first is kept.
    std::map<std::uint64_t, const CachedPicture*> known;
    if (mapping && (old = ReadReferenceCache(mapping->bytes())))
        for (const CachedPicture& picture : old->pictures) known.emplace(picture.hash, &picture);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const ReferenceSource& source = sources[i];
        ReferencePicture picture;
        picture.name = source.name;
        picture.widthMetres = source.widthMetres;
        picture.contentHash = hashes[i];
        picture.file = source.file;
        Built built;
        // Matched by content alone, so a picture that was renamed, moved in the list or given
        // another width is not built again; those values come from the source.
        if (const auto found = known.find(hashes[i]); found != known.end()) {
            const CachedPicture& cached = *found->second;
            built.size = {cached.width, cached.height};
            built.unit = cached.unit;
            // Descriptors are addressed in bytes, hence the factor of 32; points and corners by
            // element.
            const auto descriptors =
                old->descriptors.subspan(std::size_t(cached.firstFeature) * ReferenceIndex::kDescriptorBytes,
                                         std::size_t(cached.features) * ReferenceIndex::kDescriptorBytes);
            built.descriptors.assign(descriptors.begin(), descriptors.end());
            const auto points = old->points.subspan(cached.firstFeature, cached.features);
            built.points.assign(points.begin(), points.end());
            const auto corners = old->corners.subspan(cached.firstCorner, cached.corners);
            built.corners.assign(corners.begin(), corners.end());
            built.indexed = cached.indexed;
            built.trackability = cached.trackability;
            built.repeats = cached.repeats != 0;
            // Cloned because the mapping does not outlive this call when the built library is
            // returned.
            if (cached.alignmentWidth > 0)
                built.alignment =
                    cv::Mat(cached.alignmentHeight, cached.alignmentWidth, CV_8U,
                            const_cast<std::uint8_t*>(old->alignment.data() + cached.alignmentOffset))
                        .clone();
            picture.fromCache = true;
        } else {
            built = Build(RequireTrackableSize(DecodeGray(ReadBytes(source.file), source.file.string()),
                                               source.file.string()));
            // A file small enough is decoded again when its alignment image is needed.
            if (std::max(built.size.width, built.size.height) <= kDecodedAgainUpTo * kWorkingSide)
                built.alignment = cv::Mat();
        }
        // Appending in source order keeps picture i the one from sources[i], which the cache check
        // relies on.
        library->Append(std::move(built), std::move(picture));
    }
    if (!cacheFile) return library;
    library->WriteCache(*cacheFile);
    // Read back through a mapping, so this start holds what later ones will.
    auto mapped = std::make_shared<ReferenceLibrary>();
    // If the file could not be written or does not fit, the library in memory is returned instead.
    const auto written = MappedFile::Open(*cacheFile);
    if (written && mapped->AdoptCache(written, sources, hashes)) {
        // Adopting marks all pictures as cached; this restores which ones were really built now.
        for (std::size_t i = 0; i < sources.size(); ++i)
            mapped->_pictures[i].fromCache = library->_pictures[i].fromCache;
        return mapped;
    }
    return library;
}

// Takes the cache file over as the library's storage without copying features. Succeeds only if
// the hashes agree with the sources in number and order. The early returns leave the library as it
// was; a failure at the index leaves it empty.
bool ReferenceLibrary::AdoptCache(const std::shared_ptr<const MappedFile>& mapping,
                                  const std::vector<ReferenceSource>& sources,
                                  const std::vector<std::uint64_t>& hashes) {
    const auto view = ReadReferenceCache(mapping->bytes());
    if (!view || view->pictures.size() != sources.size()) return false;
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (view->pictures[i].hash != hashes[i]) return false;
    _storage = std::make_unique<Storage>();
    _storage->descriptors = view->descriptors;
    _storage->points = view->points;
    _storage->corners = view->corners;
    _pictures.clear();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const CachedPicture& cached = view->pictures[i];
        Storage::Entry& entry = _storage->entries.emplace_back();
        entry.firstFeature = cached.firstFeature;
        entry.features = cached.features;
        entry.indexed = cached.indexed;
        entry.firstCorner = cached.firstCorner;
        entry.corners = cached.corners;
        // cv::Mat takes no const pointer, hence the cast; the pixels belong to the mapping and may
        // only be read.
        if (cached.alignmentWidth > 0)
            entry.alignment =
                cv::Mat(cached.alignmentHeight, cached.alignmentWidth, CV_8U,
                        const_cast<std::uint8_t*>(view->alignment.data() + cached.alignmentOffset));
        // Name, width and path come from the sources, since the same content may now go under
        // others.
        ReferencePicture& picture = _pictures.emplace_back();
        picture.name = sources[i].name;
        picture.widthMetres = sources[i].widthMetres;
        picture.size = {cached.width, cached.height};
        picture.contentHash = cached.hash;
        picture.file = sources[i].file;
        picture.unit = cached.unit;
        picture.trackability = cached.trackability;
        picture.repeats = cached.repeats != 0;
        picture.fromCache = true;
    }
    // Held because the storage, the pictures and the index all view its bytes.
    _mapping = mapping;
    // Needs both the entries and the pictures in place.
    Reseat();
    const std::lock_guard lock(_indexMutex);
    _index.reset();
    // The index's tables come with the file; a file whose tables do not fit is not used.
    FeatureView features{_storage->descriptors, _storage->points, {}, {}, {}};
    for (std::size_t i = 0; i < _pictures.size(); ++i) {
        features.firstFeature.push_back(_storage->entries[i].firstFeature);
        features.indexed.push_back(_storage->entries[i].indexed);
        // Must be computed as in index(), or a library would rank differently when mapped.
        features.unitShare.push_back(_pictures[i].unit / float(_pictures[i].size.width));
    }
    // The closing total lets the index find where the last picture ends.
    features.firstFeature.push_back(std::uint32_t(_storage->points.size()));
    _index = ReferenceIndex::FromTables(std::move(features), view->index);
    if (_index) return true;
    // Nothing may keep viewing the rejected file, so pictures and storage go with the mapping.
    _mapping.reset();
    _pictures.clear();
    _storage = std::make_unique<Storage>();
    return false;
}

// Gathers views of the storage and hands them to the writer. Whether writing worked is not
// reported here; Load finds out by opening the file.
void ReferenceLibrary::WriteCache(const std::filesystem::path& file) const {
    ReferenceCacheContents contents;
    contents.descriptors = _storage->descriptors;
    contents.points = _storage->points;
    contents.corners = _storage->corners;
    // Runs in bytes over the images stored so far. After one of 1000x800 the next begins at
    // 800000; a picture without one adds 0.
    std::uint64_t alignmentOffset = 0;
    for (std::size_t i = 0; i < _pictures.size(); ++i) {
        const ReferencePicture& picture = _pictures[i];
        const Storage::Entry& entry = _storage->entries[i];
        const cv::Mat& alignment = entry.alignment;
        contents.pictures.push_back({picture.contentHash, picture.size.width, picture.size.height,
                                     entry.firstFeature, entry.features, entry.indexed, entry.firstCorner,
                                     entry.corners, picture.unit, picture.trackability, picture.repeats,
                                     alignment.cols, alignment.rows, alignmentOffset});
        // One byte a pixel, so total() is also the byte count.
        contents.alignments.emplace_back(alignment.data, alignment.total());
        alignmentOffset += alignment.total();
    }
    // Builds the tables first if there are none yet, so later starts can skip that work.
    contents.index = index().tables();
    WriteReferenceCache(file, contents);
}

// For a picture given as pixels. It has no file to decode again, so the alignment image Build made
// is kept whatever its size.
const ReferencePicture& ReferenceLibrary::Add(const std::string& name, const cv::Mat& image,
                                              float widthMetres) {
    // Refused before Gray, whose colour conversion asserts on an empty image.
    if (image.empty()) throw VisionException("Reference image '" + name + "' is empty");
    ReferencePicture picture;
    picture.name = name;
    picture.widthMetres = widthMetres;
    Append(Build(RequireTrackableSize(Gray(image), name)), std::move(picture));
    return _pictures.back();
}

void ReferenceLibrary::Append(Built built, ReferencePicture picture) {
    _storage->Own(); // a mapped library takes a picture given in memory by copying what it maps
    _mapping.reset();
    Storage::Entry& entry = _storage->entries.emplace_back();
    // Taken before the inserts below, so it is where the new features will start.
    entry.firstFeature = std::uint32_t(_storage->ownPoints.size());
    entry.features = std::uint32_t(built.points.size());
    entry.indexed = built.indexed;
    entry.firstCorner = std::uint32_t(_storage->ownCorners.size());
    entry.corners = std::uint32_t(built.corners.size());
    entry.alignment = built.alignment;
    _storage->ownDescriptors.insert(_storage->ownDescriptors.end(), built.descriptors.begin(),
                                    built.descriptors.end());
    _storage->ownPoints.insert(_storage->ownPoints.end(), built.points.begin(), built.points.end());
    _storage->ownCorners.insert(_storage->ownCorners.end(), built.corners.begin(), built.corners.end());
    // The inserts may have moved the vectors.
    _storage->Point();
    picture.size = built.size;
    picture.unit = built.unit;
    picture.trackability = built.trackability;
    picture.repeats = built.repeats;
    _pictures.push_back(std::move(picture));
    // All pictures, not just the new one, as their slices may have moved too.
    Reseat();
    const std::lock_guard lock(_indexMutex);
    // The old index views the former storage and lacks the new picture; index() builds another
    // when asked.
    _index.reset();
}

// Points each picture's spans and descriptor matrix at its slice of the storage. Nothing is
// copied, so the results hold only until the storage changes.
void ReferenceLibrary::Reseat() {
    for (std::size_t i = 0; i < _pictures.size(); ++i) {
        const Storage::Entry& entry = _storage->entries[i];
        ReferencePicture& picture = _pictures[i];
        picture.points = _storage->points.subspan(entry.firstFeature, entry.features);
        picture.corners = _storage->corners.subspan(entry.firstCorner, entry.corners);
        // A matrix header over 32-byte rows, the form OpenCV's matchers take; a picture without
        // features gets an empty one.
        picture.descriptors = entry.features == 0
                                  ? cv::Mat()
                                  : cv::Mat(int(entry.features), ReferenceIndex::kDescriptorBytes, CV_8U,
                                            const_cast<std::uint8_t*>(_storage->descriptors.data() +
                                                                      std::size_t(entry.firstFeature) *
                                                                          ReferenceIndex::kDescriptorBytes));
    }
}

// Built on first use under the lock, so concurrent callers share one index. The reference is good
// until a picture is appended or a cache adopted.
const ReferenceIndex& ReferenceLibrary::index() const {
    const std::lock_guard lock(_indexMutex);
    if (!_index) {
        FeatureView features{_storage->descriptors, _storage->points, {}, {}, {}};
        for (std::size_t i = 0; i < _pictures.size(); ++i) {
            features.firstFeature.push_back(_storage->entries[i].firstFeature);
            features.indexed.push_back(_storage->entries[i].indexed);
            // The max avoids a division by zero.
            features.unitShare.push_back(_pictures[i].unit / float(std::max(1, _pictures[i].size.width)));
        }
        features.firstFeature.push_back(std::uint32_t(_storage->points.size()));
        _index = std::make_unique<ReferenceIndex>(std::move(features));
    }
    return *_index;
}

// Returns the picture's working-size image and its scale against the file: 1000 columns for a
// width of 4000 give 0.25. Images not kept in the storage are decoded and held in a short list,
// most recently used last. An index out of range throws.
AlignmentImage ReferenceLibrary::Alignment(std::size_t picture) const {
    const ReferencePicture& reference = _pictures.at(picture);
    const cv::Mat& kept = _storage->entries[picture].alignment;
    if (!kept.empty()) return {kept, double(kept.cols) / reference.size.width};
    // Held while decoding as well, so two callers never decode the same picture at once.
    const std::lock_guard lock(_alignmentMutex);
    const auto found = std::find_if(_alignments.begin(), _alignments.end(),
                                    [&](const auto& entry) { return entry.first == picture; });
    if (found != _alignments.end()) {
        // Moves the hit to the end and keeps the others in order: a, b, c becomes b, c, a.
        std::rotate(found, found + 1, _alignments.end());
        return _alignments.back().second;
    }
    AlignmentImage made;
    try {
        const cv::Mat gray = DecodeGray(ReadBytes(reference.file), reference.file.string());
        // A file whose size has changed leaves the image empty, as the stored positions no longer
        // fit it.
        if (gray.size() == reference.size) made.gray = Resized(gray, WorkingScale(gray.size()));
    } catch (const VisionException&) {
        // The file went or changed since its features were built: the picture can no longer be aligned.
    }
    // An empty image gets 1 rather than 0, so dividing by the scale stays defined.
    made.scale = made.gray.empty() ? 1 : double(made.gray.cols) / reference.size.width;
    // The front is the one unused for longest. Callers keep their image, since cv::Mat counts its
    // references.
    if (_alignments.size() >= std::size_t(kAlignmentImagesKept)) _alignments.erase(_alignments.begin());
    // A failure is remembered too, so a missing file is not read again on each call while its
    // entry stays.
    _alignments.emplace_back(picture, made);
    return made;
}

// Mapped bytes count like owned ones. Calls index(), so asking may build the tables.
std::size_t ReferenceLibrary::MemoryBytes() const {
    std::size_t bytes = _storage->descriptors.size_bytes() + _storage->points.size_bytes() +
                        _storage->corners.size_bytes() + _pictures.size() * sizeof(ReferencePicture) +
                        _storage->entries.size() * sizeof(Storage::Entry);
    for (const Storage::Entry& entry : _storage->entries) bytes += entry.alignment.total();
    {
        // The block releases this lock before index() takes its own.
        const std::lock_guard lock(_alignmentMutex);
        for (const auto& [picture, image] : _alignments) bytes += image.gray.total();
    }
    return bytes + index().MemoryBytes();
}

// Makes everything the library keeps of one picture from its full-size grey image. Positions end
// up in file pixels, packed by `unit`, and the features to be indexed come first.
ReferenceLibrary::Built ReferenceLibrary::Build(const cv::Mat& gray) {
    Built built;
    built.size = gray.size();
    // The longer side spans the whole 16-bit range, and both axes share the unit.
    built.unit = float(std::max(gray.cols, gray.rows)) / 65535.0f;
    const cv::Mat working = Resized(gray, WorkingScale(gray.size()));
    // Taken from the real width, as Resized rounds.
    const double workingScale = double(working.cols) / gray.cols;

    // The working set, then a smaller one for pages seen from far away; both in file pixels,
    // each strongest first.
    struct Feature {
        cv::Point2f at;
        float response;
        // Points into a matrix of descriptorSets. Growth of that vector moves only the headers,
        // not the pixels, so it stays valid.
        const std::uint8_t* descriptor;
    };
    std::vector<std::vector<Feature>> sets;
    std::vector<cv::Mat> descriptorSets;
    std::vector<std::pair<double, int>> scales{{workingScale, kFeatures}};
    if (std::max(working.cols, working.rows) / kSmallSetStep >= kSmallestSetSide)
        scales.emplace_back(workingScale / kSmallSetStep, kSmallFeatures);
    for (const auto& [scale, count] : scales) {
        std::vector<cv::KeyPoint> keypoints;
        cv::Mat& descriptors = descriptorSets.emplace_back();
        const cv::Mat resized = Resized(gray, scale);
        DetectOrbFeatures(*cv::ORB::create(count), resized, keypoints, descriptors);
        // Separate factors, because width and height were rounded separately.
        const float sx = float(resized.cols) / gray.cols, sy = float(resized.rows) / gray.rows;
        auto& set = sets.emplace_back();
        for (std::size_t i = 0; i < keypoints.size(); ++i)
            set.push_back({{keypoints[i].pt.x / sx, keypoints[i].pt.y / sy},
                           keypoints[i].response,
                           descriptors.ptr<std::uint8_t>(int(i))});
        // Stable, so equal responses keep the detector's order.
        std::stable_sort(set.begin(), set.end(),
                         [](const Feature& a, const Feature& b) { return a.response > b.response; });
    }
    // The indexed features first: the strongest of the working set, then of the small set.
    std::vector<const Feature*> order;
    // Three quarters go to the working set, but all of them when there is no small set.
    const std::size_t fromWorking = sets.size() > 1 ? std::size_t(kIndexedFeatures * kIndexedWorkingShare)
                                                    : std::size_t(kIndexedFeatures);
    std::size_t taken[2] = {std::min(fromWorking, sets[0].size()), 0};
    // The small set fills what the working set leaves. With a limit of 400, say, and only 250
    // working features, it may give 150 instead of 100.
    if (sets.size() > 1) taken[1] = std::min(std::size_t(kIndexedFeatures) - taken[0], sets[1].size());
    for (std::size_t s = 0; s < sets.size(); ++s)
        for (std::size_t i = 0; i < taken[s]; ++i) order.push_back(&sets[s][i]);
    built.indexed = std::uint32_t(order.size());
    // The rest follow unindexed; they are still stored with the picture.
    for (std::size_t s = 0; s < sets.size(); ++s)
        for (std::size_t i = taken[s]; i < sets[s].size(); ++i) order.push_back(&sets[s][i]);

    std::vector<cv::Point2f> points;
    for (const Feature* feature : order) {
        built.points.push_back(Pack(feature->at, built.unit));
        // Unpacked again, so trackability is judged on the positions as stored, rounding included.
        points.push_back({built.points.back().x * built.unit, built.points.back().y * built.unit});
        built.descriptors.insert(built.descriptors.end(), feature->descriptor,
                                 feature->descriptor + ReferenceIndex::kDescriptorBytes);
    }
    // Views built.descriptors, so it is made only after the last insert.
    const cv::Mat descriptors(int(order.size()), ReferenceIndex::kDescriptorBytes, CV_8U,
                              built.descriptors.data());
    built.trackability = Trackability(built.size, points, order.empty() ? cv::Mat() : descriptors);
    built.repeats = RepeatsTexture(working);

    std::vector<cv::Point2f> corners;
    // A thirtieth of the shorter side, at least 4 pixels: 480 gives 16, 90 gives 4.
    const int spacing = std::max(4, std::min(working.cols, working.rows) / 30);
    // 0.01 drops corners weaker than a hundredth of the strongest.
    cv::goodFeaturesToTrack(working, corners, kMostCorners, 0.01, spacing);
    for (const cv::Point2f& corner : corners)
        built.corners.push_back(Pack(corner / workingScale, built.unit));
    // Without resizing, `working` shares the pixels of `gray`, which may be the caller's own image
    // in Add; the clone guards against later changes to it.
    built.alignment = working.data == gray.data ? working.clone() : working;
    return built;
}

// A score from 0 to 100: a quarter for the number of features, a quarter for spread, half for
// distinctiveness. With 250 features, 48 of 64 cells covered and 60% distinct it is 12.5 + 18.75 +
// 30, rounded to 61.
int ReferenceLibrary::Trackability(cv::Size size, const std::vector<cv::Point2f>& points,
                                   const cv::Mat& descriptors) {
    if (points.empty() || size.area() == 0) return 0;
    // 500 features already earn the full share.
    const double count = std::min(1.0, points.size() / 500.0);

    // Spread: share of an 8x8 grid whose cells hold at least two features.
    constexpr int kGrid = 8;
    int cells[kGrid][kGrid] = {};
    for (const cv::Point2f& point : points) {
        const int gx = std::clamp(static_cast<int>(point.x * kGrid / size.width), 0, kGrid - 1);
        const int gy = std::clamp(static_cast<int>(point.y * kGrid / size.height), 0, kGrid - 1);
        ++cells[gy][gx];
    }
    int covered = 0;
    for (const auto& row : cells)
        for (int cell : row) covered += cell >= 2;
    const double spread = covered / double(kGrid * kGrid);

    // Distinctiveness: a feature whose nearest other feature is close will be confused
    // with it (repeated windows, tiles), so it cannot be matched reliably.
    double distinct = 0;
    // A single feature has no other to compare with and scores 0 here.
    if (descriptors.rows >= 2) {
        std::vector<std::vector<cv::DMatch>> matches;
        // Matched against itself, a feature finds distance 0 first, so the second match is its
        // nearest other one. It counts as distinct if that is more than 40 bits away.
        cv::BFMatcher(cv::NORM_HAMMING).knnMatch(descriptors, descriptors, matches, 2);
        int unique = 0;
        for (const auto& pair : matches)
            if (pair.size() == 2 && pair[1].distance > 40) ++unique;
        distinct = unique / double(descriptors.rows);
    }
    return static_cast<int>(std::lround(100 * (0.25 * count + 0.25 * spread + 0.5 * distinct)));
}

// Tells whether some shift lays the picture's detail over itself almost as well as no shift at
// all.
bool ReferenceLibrary::RepeatsTexture(const cv::Mat& gray) {
    // The autocorrelation of the picture's fine detail: a lone peak at zero shift for
    // a painting, a lattice of strong peaks for a texture that repeats.
    constexpr int kSide = 256;
    cv::Mat small;
    // Squeezing to a square ignores the proportions, but a regular pattern stays regular.
    cv::resize(gray, small, {kSide, kSide}, 0, 0, cv::INTER_AREA);
    cv::Mat detail, blurred;
    small.convertTo(detail, CV_32F);
    // Subtracting the blur removes broad light and shade, which would correlate at many shifts.
    cv::GaussianBlur(detail, blurred, {0, 0}, 3);
    detail -= blurred;
    cv::Mat spectrum, correlation;
    cv::dft(detail, spectrum, cv::DFT_COMPLEX_OUTPUT);
    // Multiplying by the conjugate gives the power spectrum, whose inverse transform is the
    // autocorrelation, with shifts wrapping round the edges.
    cv::mulSpectrums(spectrum, spectrum, spectrum, 0, true);
    cv::idft(spectrum, correlation, cv::DFT_REAL_OUTPUT | cv::DFT_SCALE);
    // At zero shift this is the detail's total energy. A flat picture has almost none, and
    // returning here avoids dividing by it.
    const float centre = correlation.at<float>(0, 0);
    if (centre <= 1e-3f) return false;
    // Shifts closer than this are the central peak's own slope.
    constexpr int kNear = 6;
    float strongest = 0;
    for (int y = 0; y < kSide; ++y) {
        // Shifts wrap, so row 250 means 6 rows the other way and counts as 6.
        const int dy = std::min(y, kSide - y);
        for (int x = 0; x < kSide; ++x) {
            const int dx = std::min(x, kSide - x);
            // Skipped only if near on both axes; a shift of 3 by 40 still counts.
            if (dx < kNear && dy < kNear) continue;
            strongest = std::max(strongest, correlation.at<float>(y, x));
        }
    }
    // A peak of 650 against a centre of 1000 gives 0.65 and counts as repeating.
    return strongest / centre > 0.6f;
}

} // namespace Zelvane::Platform::Vision
