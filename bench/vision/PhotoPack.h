#pragma once
// Content packs of real photos for the benchmarks: the photos Debian's opencv-doc
// package installs, cut into crops and their mirror images, each page 640 px on its
// longer side as a JPEG, so a thousand distinct pages weigh what a pack of photos does.
// Made once into a folder and reused.

#include <filesystem>
#include <vector>

#include <opencv2/core.hpp>

namespace Zelvane::Bench {

// The folder of photos, or nothing when the package is not installed.
std::filesystem::path PhotoFolder();
// The page images in order (BGR), `count` of them.
std::vector<cv::Mat> PhotoPages(int count);
// A content pack of `count` pages in `folder` (targets only), written unless there already.
std::filesystem::path PhotoPack(const std::filesystem::path& folder, int count);

} // namespace Zelvane::Bench
