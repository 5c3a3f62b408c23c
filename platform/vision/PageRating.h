#pragma once
// What a maker needs to know of each page of a pack: how well the camera will track
// it and why (too few corners, a texture that repeats, low contrast, a picture too
// small for its print), how small it may appear and still be recognised, and which
// other pages are too alike to be told from it. The smallest recognisable size is the
// costly part: it is kept in a cache file keyed by each picture's content.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vision/RecognisableSize.h"
#include "platform/vision/ReferenceLibrary.h"

namespace Zelvane::Platform::Vision {

struct PageRating {
    // Below these a page gets a reason.
    static constexpr std::size_t kFewFeatures = 300;
    static constexpr double kLowContrast = 25; // standard deviation of the gray picture, of 255
    static constexpr double kFewestDotsPerInch = 100;
    static constexpr double kMostMissingShare = 0.4; // of the picture's 8x8 cells without features
    // Pages sharing this share of their indexed features are too alike to tell apart.
    static constexpr double kAlikeShare = 0.25;

    int trackability = 0;
    std::vector<std::string> reasons; // why the page may be missed, lost or confused
    std::optional<RecognisableSize> recognisedFrom;
    std::vector<std::size_t> alike; // other pages (library indices) too alike to tell from this one
    double contrast = 0;
    double dotsPerInch = 0; // of the picture at its printed width
    double missingShare = 0;

    // One rating per library picture, in its order.
    static std::vector<PageRating> Rate(const std::shared_ptr<const ReferenceLibrary>& library,
                                        const std::optional<std::filesystem::path>& cacheFile);
};

} // namespace Zelvane::Platform::Vision
