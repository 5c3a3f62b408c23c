#pragma once
// The pictures the tracker can recognise, with their features. Features are built
// once per image content and kept in a cache folder, so a second start only reads them.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace Zelvane::Platform::Vision {

struct ReferencePicture {
    std::string name;
    float widthMetres = 0;
    cv::Size size; // pixels of the reference image
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;              // one 32-byte binary row per keypoint
    cv::Mat image;                    // gray; aligns a detection to sub-pixel accuracy
    std::vector<cv::Point2f> corners; // strong, well spread corners to align and follow
    int trackability = 0;             // 0..100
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

    // Without a cache folder the features are built on every start.
    explicit ReferenceLibrary(std::optional<std::filesystem::path> cacheFolder = std::nullopt)
        : _cacheFolder(std::move(cacheFolder)) {}

    // Reads the image file; fails naming the file when it is missing or not an image.
    const ReferencePicture& Add(const std::string& name, const std::filesystem::path& image,
                                float widthMetres);
    // An image already in memory (never cached).
    const ReferencePicture& Add(const std::string& name, const cv::Mat& image, float widthMetres);

    const std::vector<ReferencePicture>& pictures() const { return _pictures; }

    // 0..100 from the number, spread over the image and distinctiveness of the features.
    static int Trackability(cv::Size size, const std::vector<cv::KeyPoint>& keypoints,
                            const cv::Mat& descriptors);

private:
    static void FindCorners(ReferencePicture& picture);
    ReferencePicture Build(const std::string& name, const cv::Mat& image, float widthMetres) const;
    std::optional<ReferencePicture> ReadCache(const std::filesystem::path& file) const;
    void WriteCache(const std::filesystem::path& file, const ReferencePicture& picture) const;

    std::optional<std::filesystem::path> _cacheFolder;
    std::vector<ReferencePicture> _pictures;
};

} // namespace Zelvane::Platform::Vision
