/*
 * Turns image files or bytes into 8-bit RGBA pixels, refusing oversized input before the costly
 * step. File size is checked before the bytes are read, and the dimensions in the header before
 * stb_image decodes the pixels. DecodeFile loads the bytes and hands them to DecodeMemory, while
 * ReadSize stops after the header. FitWithin is a separate step that shrinks a decoded image by
 * averaging.
 */
#include "platform/image/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include <stb_image.h>

namespace Zelvane::Platform {

namespace {

std::uintmax_t CheckedFileSize(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) throw ImageDecodeError(name, "not a readable file");
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) throw ImageDecodeError(name, "not a readable file");
    if (size > ImageDecoder::kMaxFileBytes)
        throw ImageDecodeError(name,
                               "larger than " + std::to_string(ImageDecoder::kMaxFileBytes >> 20) + " MB");
    return size;
}

// The limit is on the area, not on either side, so a long thin image may pass; exactly the limit
// is still accepted.
void CheckPixels(std::int64_t width, std::int64_t height, const std::string& name) {
    if (width * height > ImageDecoder::kMaxPixels)
        throw ImageDecodeError(name, std::to_string(width) + "x" + std::to_string(height) + " is more than " +
                                         std::to_string(ImageDecoder::kMaxPixels / 1'000'000) +
                                         " megapixels");
}

// A PNG says its size first; stb_image calls one past its own limits an unknown image
// type, so the size is checked from the header chunk before stb_image reads it.
void CheckPngSize(std::string_view head, const std::string& name) {
    // The length is given because the text holds zero bytes. It covers the PNG signature and the
    // first chunk's length and type; width and height follow at 16 and 20, hence at least 24
    // bytes. Anything else returns quietly and is left to stb_image.
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    if (head.size() < 24 || !head.starts_with(kSignature)) return;
    const auto read32 = [&](std::size_t at) {
        std::int64_t value = 0;
        // PNG numbers are big-endian: bytes 0, 0, 4, 56 give 4 * 256 + 56 = 1080. Without the
        // unsigned cast a byte above 127 could spread its sign over the value.
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(head[at + i]);
        return value;
    };
    CheckPixels(read32(16), read32(20), name);
}

} // namespace

std::pair<int, int> ImageDecoder::ReadSize(const std::filesystem::path& file) {
    const std::string name = file.string();
    CheckedFileSize(file);
    const std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(name.c_str(), "rb"), std::fclose);
    if (!in) throw ImageDecodeError(name, "cannot be read");
    char head[24];
    CheckPngSize({head, std::fread(head, 1, sizeof head, in.get())}, name);
    // stb_image reads from the current position, so the bytes taken for the PNG check must be
    // given back.
    std::rewind(in.get());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_file(in.get(), &width, &height, &channels))
        throw ImageDecodeError(name, std::string("not an image (") + stbi_failure_reason() + ")");
    CheckPixels(width, height, name);
    return {width, height};
}

DecodedImage ImageDecoder::DecodeFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    const std::uintmax_t size = CheckedFileSize(file);
    std::ifstream in(file, std::ios::binary);
    std::string bytes(size, '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
        throw ImageDecodeError(name, "cannot be read");
    return DecodeMemory(bytes, name);
}

DecodedImage ImageDecoder::DecodeMemory(std::string_view bytes, const std::string& name) {
    // stb_image takes the length as an int, so this test must come before the cast.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw ImageDecodeError(name, "too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    CheckPngSize(bytes, name);
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        throw ImageDecodeError(name, std::string("not an image (") + stbi_failure_reason() + ")");
    CheckPixels(width, height, name);
    // Four channels are asked for whatever the file holds, so grey or opaque images come out as
    // RGBA too. A readable header with broken pixel data fails only here.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, length, &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) throw ImageDecodeError(name, std::string("damaged (") + stbi_failure_reason() + ")");
    DecodedImage image{width, height, {}};
    image.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * 4);
    return image;
}

DecodedImage ImageDecoder::FitWithin(DecodedImage image, int longestSide) {
    const int longest = std::max(image.width, image.height);
    if (longest <= longestSide || longestSide <= 0) return image;
    // 4000x3000 fitted to 2048 has scale 0.512 and becomes 2048x1536. The lower bound of 1 keeps
    // thin images: 5000x1 would otherwise round to a height of 0.
    const double scale = static_cast<double>(longestSide) / longest;
    DecodedImage fitted{std::max(1, static_cast<int>(std::lround(image.width * scale))),
                        std::max(1, static_cast<int>(std::lround(image.height * scale))),
                        {}};
    fitted.rgba.resize(static_cast<std::size_t>(fitted.width) * fitted.height * 4);
    // Each target pixel covers the source rows and columns [begin, end) of its footprint.
    const auto span = [](int index, int target, int source) {
        // Each footprint ends where the next begins, so no source pixel is counted twice or lost:
        // 5 source columns over 2 targets split as [0, 2) and [2, 5). At least one pixel per
        // footprint keeps the later divisor above zero.
        const auto begin = static_cast<int>(static_cast<std::int64_t>(index) * source / target);
        const auto end = static_cast<int>(static_cast<std::int64_t>(index + 1) * source / target);
        return std::pair{begin, std::max(end, begin + 1)};
    };
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(fitted.width) * 4);
    std::vector<std::uint64_t> counts(static_cast<std::size_t>(fitted.width));
    for (int y = 0; y < fitted.height; ++y) {
        const auto [top, bottom] = span(y, fitted.height, image.height);
        std::fill(sums.begin(), sums.end(), 0);
        for (int x = 0; x < fitted.width; ++x) {
            const auto [left, right] = span(x, fitted.width, image.width);
            for (int row = top; row < bottom; ++row) {
                const std::uint8_t* pixel =
                    image.rgba.data() + (static_cast<std::size_t>(row) * image.width + left) * 4;
                for (int column = left; column < right; ++column, pixel += 4)
                    for (int c = 0; c < 4; ++c) sums[static_cast<std::size_t>(x) * 4 + c] += pixel[c];
            }
            counts[static_cast<std::size_t>(x)] = static_cast<std::uint64_t>(bottom - top) * (right - left);
        }
        std::uint8_t* out = fitted.rgba.data() + static_cast<std::size_t>(y) * fitted.width * 4;
        // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives (7 + 2) / 4 = 2.
        // Index i / 4 finds the pixel that channel i belongs to.
        for (std::size_t i = 0; i < sums.size(); ++i)
            out[i] = static_cast<std::uint8_t>((sums[i] + counts[i / 4] / 2) / counts[i / 4]);
    }
    return fitted;
}

} // namespace Zelvane::Platform
