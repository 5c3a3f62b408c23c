#include "platform/vision/ReferenceLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/image/ImageDecoder.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

namespace {

// Bumped whenever the feature parameters or the file layout change: old files are then ignored.
constexpr std::uint32_t kCacheVersion = 1;
constexpr char kCacheMagic[4] = {'Z', 'V', 'R', 'F'};

std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

cv::Mat Gray(const cv::Mat& image) {
    if (image.channels() == 1) return image;
    cv::Mat gray;
    cv::cvtColor(image, gray, image.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    return gray;
}

struct CachedKeyPoint {
    float x, y, size, angle, response;
    std::int32_t octave;
};

struct CacheHeader {
    char magic[4];
    std::uint32_t version;
    std::int32_t width, height, count, trackability;
};

} // namespace

const ReferencePicture& ReferenceLibrary::Add(const std::string& name, const std::filesystem::path& image,
                                              float widthMetres) {
    std::ifstream in(image, std::ios::binary);
    if (!in) throw VisionException("Cannot read reference image '" + image.string() + "'");
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    std::optional<std::filesystem::path> cacheFile;
    if (_cacheFolder) {
        char key[17];
        std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(Fnv1a(bytes)));
        cacheFile = *_cacheFolder / (std::string(key) + ".features");
    }
    cv::Mat decoded;
    try {
        DecodedImage pixels = ImageDecoder::DecodeMemory(bytes, image.string());
        cv::cvtColor(cv::Mat(pixels.height, pixels.width, CV_8UC4, pixels.rgba.data()), decoded,
                     cv::COLOR_RGBA2GRAY);
    } catch (const ImageDecodeError& error) {
        throw VisionException(error.what());
    }
    if (cacheFile) {
        auto cached = ReadCache(*cacheFile);
        if (cached && cached->size == decoded.size()) {
            cached->name = name;
            cached->widthMetres = widthMetres;
            cached->image = decoded;
            FindCorners(*cached);
            return _pictures.emplace_back(std::move(*cached));
        }
    }
    ReferencePicture picture = Build(name, decoded, widthMetres);
    if (cacheFile) WriteCache(*cacheFile, picture);
    return _pictures.emplace_back(std::move(picture));
}

const ReferencePicture& ReferenceLibrary::Add(const std::string& name, const cv::Mat& image,
                                              float widthMetres) {
    if (image.empty()) throw VisionException("Reference image '" + name + "' is empty");
    return _pictures.emplace_back(Build(name, Gray(image), widthMetres));
}

ReferencePicture ReferenceLibrary::Build(const std::string& name, const cv::Mat& gray,
                                         float widthMetres) const {
    ReferencePicture picture;
    picture.name = name;
    picture.widthMetres = widthMetres;
    picture.size = gray.size();
    cv::ORB::create(kFeatures)->detectAndCompute(gray, cv::noArray(), picture.keypoints, picture.descriptors);
    picture.trackability = Trackability(picture.size, picture.keypoints, picture.descriptors);
    picture.image = gray;
    FindCorners(picture);
    return picture;
}

void ReferenceLibrary::FindCorners(ReferencePicture& picture) {
    const int spacing = std::max(4, std::min(picture.size.width, picture.size.height) / 30);
    cv::goodFeaturesToTrack(picture.image, picture.corners, 300, 0.01, spacing);
}

int ReferenceLibrary::Trackability(cv::Size size, const std::vector<cv::KeyPoint>& keypoints,
                                   const cv::Mat& descriptors) {
    if (keypoints.empty() || size.area() == 0) return 0;
    const double count = std::min(1.0, keypoints.size() / 500.0);

    // Spread: share of an 8x8 grid whose cells hold at least two features.
    constexpr int kGrid = 8;
    int cells[kGrid][kGrid] = {};
    for (const cv::KeyPoint& point : keypoints) {
        const int gx = std::clamp(static_cast<int>(point.pt.x * kGrid / size.width), 0, kGrid - 1);
        const int gy = std::clamp(static_cast<int>(point.pt.y * kGrid / size.height), 0, kGrid - 1);
        ++cells[gy][gx];
    }
    int covered = 0;
    for (const auto& row : cells)
        for (int cell : row) covered += cell >= 2;
    const double spread = covered / double(kGrid * kGrid);

    // Distinctiveness: a feature whose nearest other feature is close will be confused
    // with it (repeated windows, tiles), so it cannot be matched reliably.
    double distinct = 0;
    if (descriptors.rows >= 2) {
        std::vector<std::vector<cv::DMatch>> matches;
        cv::BFMatcher(cv::NORM_HAMMING).knnMatch(descriptors, descriptors, matches, 2);
        int unique = 0;
        for (const auto& pair : matches)
            if (pair.size() == 2 && pair[1].distance > 40) ++unique;
        distinct = unique / double(descriptors.rows);
    }
    return static_cast<int>(std::lround(100 * (0.25 * count + 0.25 * spread + 0.5 * distinct)));
}

std::optional<ReferencePicture> ReferenceLibrary::ReadCache(const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    CacheHeader header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
    if (!std::equal(std::begin(kCacheMagic), std::end(kCacheMagic), header.magic) ||
        header.version != kCacheVersion || header.width <= 0 || header.height <= 0 || header.count < 0 ||
        header.count > 100000 || header.trackability < 0 || header.trackability > 100)
        return std::nullopt;
    ReferencePicture picture;
    picture.size = {header.width, header.height};
    picture.trackability = header.trackability;
    std::vector<CachedKeyPoint> points(header.count);
    picture.descriptors.create(header.count, 32, CV_8U);
    if (!in.read(reinterpret_cast<char*>(points.data()),
                 std::streamsize(points.size() * sizeof(CachedKeyPoint))) ||
        !in.read(reinterpret_cast<char*>(picture.descriptors.data), std::streamsize(header.count) * 32))
        return std::nullopt;
    if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    for (const CachedKeyPoint& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
        picture.keypoints.emplace_back(cv::Point2f(p.x, p.y), p.size, p.angle, p.response, p.octave);
    }
    if (header.count == 0) picture.descriptors = cv::Mat();
    picture.fromCache = true;
    return picture;
}

void ReferenceLibrary::WriteCache(const std::filesystem::path& file, const ReferencePicture& picture) const {
    // A cache that cannot be written only costs the next start some time.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return;
        CacheHeader header{};
        std::copy(std::begin(kCacheMagic), std::end(kCacheMagic), header.magic);
        header.version = kCacheVersion;
        header.width = picture.size.width;
        header.height = picture.size.height;
        header.count = static_cast<std::int32_t>(picture.keypoints.size());
        header.trackability = picture.trackability;
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        for (const cv::KeyPoint& k : picture.keypoints) {
            const CachedKeyPoint p{k.pt.x, k.pt.y, k.size, k.angle, k.response, k.octave};
            out.write(reinterpret_cast<const char*>(&p), sizeof p);
        }
        if (!picture.keypoints.empty())
            out.write(reinterpret_cast<const char*>(picture.descriptors.data),
                      std::streamsize(picture.descriptors.total()));
        if (!out) return;
    }
    // Renamed into place so a reader never sees half a file.
    std::filesystem::rename(partial, file, error);
}

} // namespace Zelvane::Platform::Vision
