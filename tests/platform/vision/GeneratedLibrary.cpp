/*
 * Makes each picture from a seed fixed by its index, so a test can draw one again by number and
 * expect it under the matching name in the loaded library.
 */
#include "GeneratedLibrary.h"

#include <cstdio>

#include <opencv2/imgcodecs.hpp>

#include "SyntheticScene.h"

namespace Zelvane::Platform::Vision::Testing {

std::string GeneratedName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "made-%04d", index);
    return name;
}

cv::Mat GeneratedPicture(int index) { return MakePicture({320, 240}, 100000 + std::uint64_t(index)); }

std::shared_ptr<ReferenceLibrary> GeneratedLibrary(const std::filesystem::path& folder, int count) {
    std::filesystem::create_directories(folder / "pictures");
    std::vector<ReferenceSource> sources;
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path file = folder / "pictures" / (GeneratedName(i) + ".png");
        // A file already there is taken as it is, without drawing it again, so after a change to
        // how pictures are made the folder must be deleted.
        if (!std::filesystem::exists(file) && !cv::imwrite(file.string(), GeneratedPicture(i)))
            throw std::runtime_error("cannot write " + file.string());
        sources.push_back({GeneratedName(i), file, 0.2f});
    }
    return ReferenceLibrary::Load(sources, folder / ("library-" + std::to_string(count) + ".cache"));
}

} // namespace Zelvane::Platform::Vision::Testing
