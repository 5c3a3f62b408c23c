#pragma once
// How the content pack fuzz target (and the test that replays its seeds and findings) turns
// bytes into a pack folder: the input is the pack's YAML files in a fixed order, split
// at NUL bytes; a file without its part is not there. The images, sounds and portraits
// are the demo pack's, so the files can name real ones.

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace Zelvane::Fuzzing {

inline constexpr std::array<const char*, 14> kPackFiles = {"pack.yaml",           "artists.yaml",
                                                           "pictures.yaml",       "targets.yaml",
                                                           "templates.yaml",      "content-map.yaml",
                                                           "calendar.yaml",       "texts.yaml",
                                                           "menu.yaml",           "poems.yaml",
                                                           "scenes/loading.yaml", "scenes/main.yaml",
                                                           "scenes/legacy.yaml",  "scenes/camera-view.yaml"};

// Links the demo pack's images, sounds and portraits into `folder`, once (not the menu's
// pictures of assets/, which every load would decode).
inline void LinkDemoMedia(const std::filesystem::path& folder, const std::filesystem::path& demo) {
    std::filesystem::create_directories(folder / "assets");
    for (const char* media : {"images", "sounds", "assets/portraits"})
        if (!std::filesystem::exists(folder / media))
            std::filesystem::create_directory_symlink(demo / media, folder / media);
}

// Writes the files of `input` into `folder`, removing those it has no part for.
inline void WritePackFiles(std::string_view input, const std::filesystem::path& folder) {
    for (const char* name : kPackFiles) {
        const std::size_t end = std::min(input.find('\0'), input.size());
        if (!input.empty()) {
            std::filesystem::create_directories((folder / name).parent_path());
            std::ofstream(folder / name, std::ios::binary | std::ios::trunc)

                .write(input.data(), static_cast<std::streamsize>(end));
            input.remove_prefix(std::min(end + 1, input.size()));
        } else {
            std::filesystem::remove(folder / name);
        }
    }
}

// The demo pack's files as one input: the seed of the fuzz target's corpus.
inline std::string PackInputOf(const std::filesystem::path& pack) {
    std::string input;
    for (const char* name : kPackFiles) {
        if (!input.empty()) input += '\0';
        std::ifstream in(pack / name, std::ios::binary);
        input.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return input;
}

} // namespace Zelvane::Fuzzing
