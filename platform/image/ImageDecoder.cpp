#include "platform/image/ImageDecoder.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>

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

void CheckPixels(int width, int height, const std::string& name) {
    if (static_cast<std::int64_t>(width) * height > ImageDecoder::kMaxPixels)
        throw ImageDecodeError(name, std::to_string(width) + "x" + std::to_string(height) + " is more than " +
                                         std::to_string(ImageDecoder::kMaxPixels / 1'000'000) +
                                         " megapixels");
}

} // namespace

std::pair<int, int> ImageDecoder::ReadSize(const std::filesystem::path& file) {
    const std::string name = file.string();
    CheckedFileSize(file);
    const std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(name.c_str(), "rb"), std::fclose);
    if (!in) throw ImageDecodeError(name, "cannot be read");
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
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw ImageDecodeError(name, "too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        throw ImageDecodeError(name, std::string("not an image (") + stbi_failure_reason() + ")");
    CheckPixels(width, height, name);
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, length, &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) throw ImageDecodeError(name, std::string("damaged (") + stbi_failure_reason() + ")");
    DecodedImage image{width, height, {}};
    image.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * 4);
    return image;
}

} // namespace Zelvane::Platform
