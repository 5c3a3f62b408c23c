#pragma once
// The pages of a content pack as a maker reads them: for each printed target a PNG of
// its picture with its features drawn (green dots; cells of the picture without
// features shaded red, corners the outline is aligned on in yellow) and an index.html
// over all pages with each one's rating, its reasons and how small it may appear.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zelvane::Platform::Vision {
class ReferenceLibrary;
struct PageRating;
} // namespace Zelvane::Platform::Vision

namespace Zelvane::App {

// Writes into `folder` (made when missing); returns each page's PNG by picture name.
// Throws std::runtime_error naming a file that cannot be written.
std::map<std::string, std::filesystem::path>
WriteContentReport(const std::filesystem::path& folder, const std::string& packName,
                   const std::shared_ptr<const Platform::Vision::ReferenceLibrary>& library,
                   const std::vector<Platform::Vision::PageRating>& ratings);

} // namespace Zelvane::App
