#pragma once
// The one image decoder of the app (PNG, JPEG and the other formats stb_image reads):
// pack pictures, sprites, target and reference images all go through it, so a file
// is either good everywhere or refused everywhere with the same reason.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Errors.h"

namespace Zelvane::Platform {

// Pixels as RGBA8, rows top to bottom, four bytes a pixel, no padding.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The message names the file; `reason()` alone is what was wrong with it.
class ImageDecodeError : public Exception {
public:
    ImageDecodeError(const std::string& name, std::string reason)
        : Exception("Image '" + name + "' cannot be decoded: " + reason), _reason(std::move(reason)) {}
    const std::string& reason() const noexcept { return _reason; }
    const char* KindName() const noexcept override { return "ImageDecodeError"; }

private:
    std::string _reason;
};

class ImageDecoder {
public:
    // Far above any picture of a calendar page, so a hostile header cannot make
    // the decoder allocate gigabytes.
    static constexpr std::int64_t kMaxPixels = 100'000'000;
    static constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

    static DecodedImage DecodeFile(const std::filesystem::path& file);
    // The size from the file's header alone, with the same checks as decoding makes
    // before it decodes (a readable file, a known format, not too many pixels).
    static std::pair<int, int> ReadSize(const std::filesystem::path& file);
    // `name` is what errors call the image (its file, usually).
    static DecodedImage DecodeMemory(std::string_view bytes, const std::string& name);

    // The image scaled down, each pixel the mean of those it covers, so its longer side
    // is at most `longestSide`; one that fits already comes back as it is.
    static DecodedImage FitWithin(DecodedImage image, int longestSide);
};

} // namespace Zelvane::Platform
