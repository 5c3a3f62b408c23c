#pragma once
// The size of a picture file the menu has fetched, read from the JPEG or PNG
// header: the headless engine draws nothing, so no pixels are decoded.

#include <cstdint>
#include <optional>
#include <vector>

namespace Zelvane::Calendar {

struct MenuManagerTexture {
    int width = 0;
    int height = 0;

    // None when the bytes are no JPEG or PNG image with a non-zero size.
    static std::optional<MenuManagerTexture> Read(const std::vector<std::uint8_t>& bytes);
};

} // namespace Zelvane::Calendar
