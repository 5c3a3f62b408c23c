#pragma once
// The pictures the tracker can recognise, with their features. Features are built
// at a working resolution, whatever the file's size, so a print-resolution page is
// recognised at the size it has in a camera frame; they are built once per image
// content and kept in a cache folder, so a second start only reads them.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace Zelvane::Platform::Vision {

class ReferenceIndex;

struct ReferencePicture {
    std::string name;
    float widthMetres = 0;
    cv::Size size; // pixels of the reference image file; keypoints and corners are in these pixels
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;   // one 32-byte binary row per keypoint
    cv::Mat image;         // gray at the working resolution; aligns a detection to sub-pixel accuracy
    double imageScale = 1; // `image` pixels per reference pixel
    std::vector<cv::Point2f> corners; // strong, well spread corners to align and follow
    int trackability = 0;             // 0..100
    bool repeats = false; // a texture that repeats (grid, tiles): parts are confused with each other
    bool fromCache = false;

    cv::Size2d PhysicalSize() const {
        return {widthMetres, size.width > 0 ? widthMetres * size.height / size.width : 0.0};
    }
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

    // Without a cache folder the features are built on every start.
    explicit ReferenceLibrary(std::optional<std::filesystem::path> cacheFolder = std::nullopt);
    ~ReferenceLibrary();

    // Reads the image file; fails naming the file when it is missing, not an image or
    // smaller than kSmallestSide on a side.
    const ReferencePicture& Add(const std::string& name, const std::filesystem::path& image,
                                float widthMetres);
    // An image already in memory (never cached); fails when smaller than kSmallestSide on a side.
    const ReferencePicture& Add(const std::string& name, const cv::Mat& image, float widthMetres);

    const std::vector<ReferencePicture>& pictures() const { return _pictures; }
    // One search index over the features of every picture, built on first use after a change.
    const ReferenceIndex& index() const;
    // Bytes held by the pictures' features and alignment images and by the index.
    std::size_t MemoryBytes() const;

    // 0..100 from the number, spread over the image and distinctiveness of the features.
    static int Trackability(cv::Size size, const std::vector<cv::KeyPoint>& keypoints,
                            const cv::Mat& descriptors);
    // True when the picture looks like shifted copies of itself (a grid, a chessboard, tiles).
    static bool RepeatsTexture(const cv::Mat& gray);

private:
    static void FindCorners(ReferencePicture& picture);
    ReferencePicture Build(const std::string& name, const cv::Mat& image, float widthMetres) const;
    std::optional<ReferencePicture> ReadCache(const std::filesystem::path& file) const;
    void WriteCache(const std::filesystem::path& file, const ReferencePicture& picture) const;

    std::optional<std::filesystem::path> _cacheFolder;
    std::vector<ReferencePicture> _pictures;
    mutable std::mutex _indexMutex;
    mutable std::unique_ptr<ReferenceIndex> _index;
};

} // namespace Zelvane::Platform::Vision
