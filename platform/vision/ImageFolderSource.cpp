/*
 * Lists a folder's images once, in the constructor, and sorts them; Read then walks that fixed
 * list with _next, decoding one file per call. Times are computed from the position in the list
 * and the frame rate, not from the file or a clock.
 */
#include "platform/vision/ImageFolderSource.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <tuple>

#include <opencv2/imgproc.hpp>

#include "platform/image/ImageDecoder.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

namespace {

// frame-9.png comes before frame-10.png: order by the last number in the name, then by name.
std::tuple<long long, std::string> OrderKey(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    // Names without digits keep -1 and so sort before the numbered ones.
    long long number = -1;
    auto end = std::find_if(stem.rbegin(), stem.rend(), [](unsigned char c) { return std::isdigit(c); });
    if (end != stem.rend()) {
        // The search runs from the end of the name, so base() turns the two reverse positions back
        // into a forward range: "frame-10b" gives "10".
        auto begin = std::find_if(end, stem.rend(), [](unsigned char c) { return !std::isdigit(c); });
        const std::string digits(begin.base(), end.base());
        // Up to 17 digits always fit a long long; a longer run counts as no number, so std::stoll
        // cannot go out of range.
        number = digits.size() > 17 ? -1 : std::stoll(digits);
    }
    // The name settles ties: frame-01.png and frame-1.png both give 1, and frame-01.png comes
    // first.
    return {number, file.filename().string()};
}

} // namespace

ImageFolderSource::ImageFolderSource(const std::filesystem::path& folder, double frameRate)
    : _folder(folder), _frameRate(frameRate > 0 ? frameRate : 30) {
    static const std::set<std::string> kExtensions{".png", ".jpg", ".jpeg", ".bmp"};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string extension = entry.path().extension().string();
        // Lowered before the lookup so that "IMG_1.JPG" is accepted too.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (entry.is_regular_file() && kExtensions.contains(extension)) _files.push_back(entry.path());
    }
    if (error)
        throw VisionException("Cannot list image folder '" + folder.string() + "': " + error.message());
    if (_files.empty())
        throw VisionException("Image folder '" + folder.string() + "' holds no png, jpg or bmp images");
    std::sort(_files.begin(), _files.end(),
              [](const auto& a, const auto& b) { return OrderKey(a) < OrderKey(b); });
}

bool ImageFolderSource::Read(Frame& frame) {
    if (_next >= _files.size()) return false;
    const std::filesystem::path& file = _files[_next];
    // Its place is kept: the frames after it keep their numbers and times.
    const std::size_t index = _next++;
    // The app's one decoder, so a frame file is read as a pack picture would be.
    try {
        DecodedImage pixels = ImageDecoder::DecodeFile(file);
        // The cv::Mat only borrows the decoder's RGBA buffer, which ends with this block; the
        // conversion writes the BGR pixels into frame.image's own memory.
        cv::cvtColor(cv::Mat(pixels.height, pixels.width, CV_8UC4, pixels.rgba.data()), frame.image,
                     cv::COLOR_RGBA2BGR);
    } catch (const ImageDecodeError& error) {
        throw UnreadableFrame("Cannot read frame image '" + file.string() + "': " + error.reason());
    }
    frame.index = static_cast<long>(index);
    // Index 45 at 30 frames a second is 1.5 seconds.
    frame.timestamp = index / _frameRate;
    return true;
}

} // namespace Zelvane::Platform::Vision
