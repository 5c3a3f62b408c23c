#pragma once
// A large library of distinct made pictures for scale tests and benchmarks. The
// picture files and their features are written once into a folder of the build
// tree and read back on later runs, as the app reads its feature cache.

#include <filesystem>
#include <memory>
#include <string>

#include <opencv2/core.hpp>

#include "platform/vision/ReferenceLibrary.h"

namespace Zelvane::Platform::Vision::Testing {

std::string GeneratedName(int index);
cv::Mat GeneratedPicture(int index);
std::shared_ptr<ReferenceLibrary> GeneratedLibrary(const std::filesystem::path& folder, int count);

} // namespace Zelvane::Platform::Vision::Testing
