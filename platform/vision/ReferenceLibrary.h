#pragma once
// The pictures the tracker can recognise, with their features. Features are built
// at a working resolution, whatever the file's size, so a print-resolution page is
// recognised at the size it has in a camera frame. A library loaded from files keeps
// everything it needs (features packed, the search index) in one cache file, mapped
// into memory: a later start reads only the pages of it a search touches, and builds
// features only for pictures whose content it has not seen.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace Zelvane::Platform::Vision {

class MappedFile;
class ReferenceIndex;

// A position in a reference picture, in `ReferencePicture::unit`s.
struct PackedPoint {
    std::uint16_t x = 0, y = 0;
};

struct ReferencePicture {
    std::string name;
    float widthMetres = 0;
    cv::Size size;                 // pixels of the reference image; positions are in these pixels
    std::uint64_t contentHash = 0; // of the image file's bytes (0 for a picture given in memory)
    std::filesystem::path file;    // empty for a picture given in memory
    cv::Mat descriptors;           // one 32-byte binary row per feature, a view of the library's storage
    std::span<const PackedPoint> points;  // each feature's position
    std::span<const PackedPoint> corners; // strong, well spread corners to align and follow
    float unit = 1;                       // picture pixels per packed unit
    int trackability = 0;                 // 0..100
    bool repeats = false; // a texture that repeats (grid, tiles): parts are confused with each other
    bool fromCache = false;

    std::size_t features() const { return points.size(); }
    cv::Point2f Point(std::size_t feature) const {
        return {points[feature].x * unit, points[feature].y * unit};
    }
    std::vector<cv::Point2f> Corners() const;
    // How many features fall in each cell of a grid x grid division of the picture, row by row.
    std::vector<int> FeatureCells(int grid) const;
    cv::Size2d PhysicalSize() const {
        return {widthMetres, size.width > 0 ? widthMetres * size.height / size.width : 0.0};
    }
};

// A picture to load from its file.
struct ReferenceSource {
    std::string name;
    std::filesystem::path file;
    float widthMetres = 0;
};

// The picture in gray at the working resolution, which aligns a detection to sub-pixel accuracy.
struct AlignmentImage {
    cv::Mat gray;     // empty when the picture's file can no longer be read
    double scale = 1; // `gray` pixels per picture pixel
};

class ReferenceLibrary {
public:
    // Below this score a picture is likely to be missed or lost often.
    static constexpr int kTrackabilityWarning = 40;
    static constexpr int kFeatures = 1000;
    // Features are built with the picture's longer side at most this long: about the
    // largest a page appears in a frame; smaller views are covered by ORB's pyramid
    // and by a second, smaller set (kSmallFeatures) for pages far from the camera.
    static constexpr int kWorkingSide = 640;
    static constexpr int kSmallFeatures = 300;
    // ORB keeps 31 pixels around each feature: a picture narrower than this on a side has none.
    static constexpr int kSmallestSide = 64;
    // The search index holds this many of each picture's features, the strongest of
    // both sets: enough votes to find the picture, the rest only verify it.
    static constexpr int kIndexedFeatures = 320;
    static constexpr int kAlignmentImagesKept = 8;

    ReferenceLibrary();
    ~ReferenceLibrary();
    ReferenceLibrary(const ReferenceLibrary&) = delete;
    ReferenceLibrary& operator=(const ReferenceLibrary&) = delete;

    // Reads each source's file. What `cacheFile` holds for a file's content is used as
    // it is; the rest is built and the cache file written anew (a cache that cannot be
    // written only costs the next start the time). Fails naming a file that is missing,
    // not an image or smaller than kSmallestSide on a side.
    static std::shared_ptr<ReferenceLibrary> Load(const std::vector<ReferenceSource>& sources,
                                                  const std::optional<std::filesystem::path>& cacheFile);
    // A picture already in memory (never cached); fails when smaller than kSmallestSide on a side.
    const ReferencePicture& Add(const std::string& name, const cv::Mat& image, float widthMetres);

    const std::vector<ReferencePicture>& pictures() const { return _pictures; }
    // One search index over the features of every picture: read with the cache file, or
    // built on first use after a change.
    const ReferenceIndex& index() const;
    // Made from the picture's file when first asked for (a picture is asked for only once
    // it is a likely candidate), and kept for the few pictures asked for last.
    AlignmentImage Alignment(std::size_t picture) const;
    // Bytes of features, index and alignment images the library holds, mapped or not.
    std::size_t MemoryBytes() const;
    // The features were read from a cache file, not built.
    bool mapped() const { return _mapping != nullptr; }

    // The content hash a cache knows a file's features by.
    static std::uint64_t ContentHash(std::span<const std::uint8_t> bytes);
    // 0..100 from the number, spread over the image and distinctiveness of the features.
    static int Trackability(cv::Size size, const std::vector<cv::Point2f>& points,
                            const cv::Mat& descriptors);
    // True when the picture looks like shifted copies of itself (a grid, a chessboard, tiles).
    static bool RepeatsTexture(const cv::Mat& gray);

private:
    struct Built;
    struct Storage;
    // Features, ratings and alignment image of one picture in gray.
    static Built Build(const cv::Mat& gray);
    void Append(Built built, ReferencePicture picture);
    // After the storage moved: every picture's views point into it again.
    void Reseat();
    bool AdoptCache(const std::shared_ptr<const MappedFile>& mapping,
                    const std::vector<ReferenceSource>& sources, const std::vector<std::uint64_t>& hashes);
    void WriteCache(const std::filesystem::path& file) const;

    std::vector<ReferencePicture> _pictures;
    std::unique_ptr<Storage> _storage;
    std::shared_ptr<const MappedFile> _mapping;
    mutable std::mutex _indexMutex;
    mutable std::unique_ptr<ReferenceIndex> _index;
    mutable std::mutex _alignmentMutex;
    mutable std::vector<std::pair<std::size_t, AlignmentImage>> _alignments; // most recent last
};

} // namespace Zelvane::Platform::Vision
