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
#include "platform/vision/OrbFeatures.h"
#include "platform/vision/ReferenceIndex.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

namespace {

// Bumped whenever the feature parameters or the file layout change: old files are then ignored.
constexpr std::uint32_t kCacheVersion = 2;
constexpr char kCacheMagic[4] = {'Z', 'V', 'R', 'F'};
// ORB's pyramid (8 levels of 1.2) spans 3.6 times; the small set starts inside it.
constexpr double kSmallSetStep = 2.5;
constexpr int kSmallestSetSide = 200;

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

cv::Mat Resized(const cv::Mat& gray, double scale) {
    if (scale == 1) return gray;
    cv::Mat out;
    cv::resize(
        gray, out,
        {std::max(1, int(std::lround(gray.cols * scale))), std::max(1, int(std::lround(gray.rows * scale)))},
        0, 0, cv::INTER_AREA);
    return out;
}

struct CachedKeyPoint {
    float x, y, size, angle, response;
    std::int32_t octave;
};

struct CacheHeader {
    char magic[4];
    std::uint32_t version;
    std::int32_t width, height, count, trackability, repeats;
    std::int32_t imageWidth, imageHeight, cornerCount;
};

template <typename T> bool ReadInto(std::istream& in, T* data, std::size_t count) {
    return bool(in.read(reinterpret_cast<char*>(data), std::streamsize(count * sizeof(T))));
}

template <typename T> void WriteFrom(std::ostream& out, const T* data, std::size_t count) {
    out.write(reinterpret_cast<const char*>(data), std::streamsize(count * sizeof(T)));
}

} // namespace

ReferenceLibrary::ReferenceLibrary(std::optional<std::filesystem::path> cacheFolder)
    : _cacheFolder(std::move(cacheFolder)) {}

ReferenceLibrary::~ReferenceLibrary() = default;

const ReferencePicture& ReferenceLibrary::Add(const std::string& name, const std::filesystem::path& image,
                                              float widthMetres) {
    std::ifstream in(image, std::ios::binary);
    if (!in) throw VisionException("Cannot read reference image '" + image.string() + "'");
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    _index.reset();

    std::optional<std::filesystem::path> cacheFile;
    if (_cacheFolder) {
        char key[17];
        std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(Fnv1a(bytes)));
        cacheFile = *_cacheFolder / (std::string(key) + ".features");
        // The cache holds everything the tracker needs, so a print-size file is not decoded again.
        if (auto cached = ReadCache(*cacheFile)) {
            cached->name = name;
            cached->widthMetres = widthMetres;
            return _pictures.emplace_back(std::move(*cached));
        }
    }
    cv::Mat decoded;
    try {
        DecodedImage pixels = ImageDecoder::DecodeMemory(bytes, image.string());
        cv::cvtColor(cv::Mat(pixels.height, pixels.width, CV_8UC4, pixels.rgba.data()), decoded,
                     cv::COLOR_RGBA2GRAY);
    } catch (const ImageDecodeError& error) {
        throw VisionException(error.what());
    }
    ReferencePicture picture = Build(name, decoded, widthMetres);
    if (cacheFile) WriteCache(*cacheFile, picture);
    return _pictures.emplace_back(std::move(picture));
}

const ReferencePicture& ReferenceLibrary::Add(const std::string& name, const cv::Mat& image,
                                              float widthMetres) {
    if (image.empty()) throw VisionException("Reference image '" + name + "' is empty");
    _index.reset();
    return _pictures.emplace_back(Build(name, Gray(image), widthMetres));
}

const ReferenceIndex& ReferenceLibrary::index() const {
    const std::lock_guard lock(_indexMutex);
    if (!_index) _index = std::make_unique<ReferenceIndex>(_pictures);
    return *_index;
}

std::size_t ReferenceLibrary::MemoryBytes() const {
    std::size_t bytes = 0;
    for (const ReferencePicture& picture : _pictures)
        bytes += picture.keypoints.capacity() * sizeof(cv::KeyPoint) + picture.descriptors.total() +
                 picture.image.total() + picture.corners.capacity() * sizeof(cv::Point2f);
    return bytes + index().MemoryBytes();
}

ReferencePicture ReferenceLibrary::Build(const std::string& name, const cv::Mat& gray,
                                         float widthMetres) const {
    ReferencePicture picture;
    picture.name = name;
    picture.widthMetres = widthMetres;
    picture.size = gray.size();
    const int longSide = std::max(gray.cols, gray.rows);
    picture.imageScale = std::min(1.0, double(kWorkingSide) / longSide);
    picture.image = Resized(gray, picture.imageScale);
    picture.imageScale = double(picture.image.cols) / gray.cols;

    // The working set, then a smaller one for pages seen from far away; both in file pixels.
    std::vector<std::pair<double, int>> sets{{picture.imageScale, kFeatures}};
    if (longSide * picture.imageScale / kSmallSetStep >= kSmallestSetSide)
        sets.emplace_back(picture.imageScale / kSmallSetStep, kSmallFeatures);
    for (const auto& [scale, features] : sets) {
        std::vector<cv::KeyPoint> keypoints;
        cv::Mat descriptors;
        const cv::Mat resized = Resized(gray, scale);
        DetectOrbFeatures(*cv::ORB::create(features), resized, keypoints, descriptors);
        const float sx = float(resized.cols) / gray.cols, sy = float(resized.rows) / gray.rows;
        for (cv::KeyPoint& point : keypoints) {
            point.pt = {point.pt.x / sx, point.pt.y / sy};
            point.size /= sx;
        }
        picture.keypoints.insert(picture.keypoints.end(), keypoints.begin(), keypoints.end());
        picture.descriptors.push_back(descriptors);
    }
    picture.trackability = Trackability(picture.size, picture.keypoints, picture.descriptors);
    picture.repeats = RepeatsTexture(picture.image);
    FindCorners(picture);
    return picture;
}

void ReferenceLibrary::FindCorners(ReferencePicture& picture) {
    const int spacing = std::max(4, std::min(picture.image.cols, picture.image.rows) / 30);
    cv::goodFeaturesToTrack(picture.image, picture.corners, 300, 0.01, spacing);
    for (cv::Point2f& corner : picture.corners) corner /= float(picture.imageScale);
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

bool ReferenceLibrary::RepeatsTexture(const cv::Mat& gray) {
    // The autocorrelation of the picture's fine detail: a lone peak at zero shift for
    // a painting, a lattice of strong peaks for a texture that repeats.
    constexpr int kSide = 256;
    cv::Mat small;
    cv::resize(gray, small, {kSide, kSide}, 0, 0, cv::INTER_AREA);
    cv::Mat detail, blurred;
    small.convertTo(detail, CV_32F);
    cv::GaussianBlur(detail, blurred, {0, 0}, 3);
    detail -= blurred;
    cv::Mat spectrum, correlation;
    cv::dft(detail, spectrum, cv::DFT_COMPLEX_OUTPUT);
    cv::mulSpectrums(spectrum, spectrum, spectrum, 0, true);
    cv::idft(spectrum, correlation, cv::DFT_REAL_OUTPUT | cv::DFT_SCALE);
    const float centre = correlation.at<float>(0, 0);
    if (centre <= 1e-3f) return false;
    // Shifts closer than this are the central peak's own slope.
    constexpr int kNear = 6;
    float strongest = 0;
    for (int y = 0; y < kSide; ++y) {
        const int dy = std::min(y, kSide - y);
        for (int x = 0; x < kSide; ++x) {
            const int dx = std::min(x, kSide - x);
            if (dx < kNear && dy < kNear) continue;
            strongest = std::max(strongest, correlation.at<float>(y, x));
        }
    }
    return strongest / centre > 0.6f;
}

std::optional<ReferencePicture> ReferenceLibrary::ReadCache(const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    CacheHeader header{};
    if (!ReadInto(in, &header, 1)) return std::nullopt;
    const bool sane = std::equal(std::begin(kCacheMagic), std::end(kCacheMagic), header.magic) &&
                      header.version == kCacheVersion && header.width > 0 && header.height > 0 &&
                      header.count >= 0 && header.count <= 100000 && header.trackability >= 0 &&
                      header.trackability <= 100 && header.imageWidth > 0 && header.imageHeight > 0 &&
                      header.imageWidth <= header.width && header.imageHeight <= header.height &&
                      header.imageWidth <= 4 * kWorkingSide && header.imageHeight <= 4 * kWorkingSide &&
                      header.cornerCount >= 0 && header.cornerCount <= 10000;
    if (!sane) return std::nullopt;
    ReferencePicture picture;
    picture.size = {header.width, header.height};
    picture.trackability = header.trackability;
    picture.repeats = header.repeats != 0;
    picture.imageScale = double(header.imageWidth) / header.width;
    std::vector<CachedKeyPoint> points(header.count);
    picture.descriptors.create(header.count, 32, CV_8U);
    picture.corners.resize(header.cornerCount);
    picture.image.create(header.imageHeight, header.imageWidth, CV_8U);
    if (!ReadInto(in, points.data(), points.size()) ||
        !ReadInto(in, picture.descriptors.data, std::size_t(header.count) * 32) ||
        !ReadInto(in, picture.corners.data(), picture.corners.size()) ||
        !ReadInto(in, picture.image.data, picture.image.total()))
        return std::nullopt;
    if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    picture.keypoints.reserve(points.size());
    for (const CachedKeyPoint& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
        picture.keypoints.emplace_back(cv::Point2f(p.x, p.y), p.size, p.angle, p.response, p.octave);
    }
    for (const cv::Point2f& corner : picture.corners)
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) return std::nullopt;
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
        header.repeats = picture.repeats;
        header.imageWidth = picture.image.cols;
        header.imageHeight = picture.image.rows;
        header.cornerCount = static_cast<std::int32_t>(picture.corners.size());
        WriteFrom(out, &header, 1);
        for (const cv::KeyPoint& k : picture.keypoints) {
            const CachedKeyPoint p{k.pt.x, k.pt.y, k.size, k.angle, k.response, k.octave};
            WriteFrom(out, &p, 1);
        }
        if (!picture.keypoints.empty()) WriteFrom(out, picture.descriptors.data, picture.descriptors.total());
        WriteFrom(out, picture.corners.data(), picture.corners.size());
        const cv::Mat image = picture.image.isContinuous() ? picture.image : picture.image.clone();
        WriteFrom(out, image.data, image.total());
        if (!out) return;
    }
    // Renamed into place so a reader never sees half a file.
    std::filesystem::rename(partial, file, error);
}

} // namespace Zelvane::Platform::Vision
