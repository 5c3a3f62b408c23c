/*
 * Rates each picture of a library in two passes. The first takes contrast and smallest recognised
 * width from the cache when the picture's content hash is known and measures them otherwise, then
 * compares the figures with the limits in PageRating to collect reasons. New measurements go into
 * the map read at the start, which is written back once after that pass. The second pass uses the
 * library's index to list pictures that share too many features or have the same content.
 */
#include "platform/vision/PageRating.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/storage/IOException.h"
#include "platform/storage/PartialFile.h"
#include "platform/vision/ReferenceIndex.h"

namespace Zelvane::Platform::Vision {

namespace {

// Features this near (of 256 bits) are the same detail seen twice.
constexpr int kSameDetail = 40;
// Cells along each side, giving the 64 cells that kMostMissingShare is a share of.
constexpr int kGrid = 8;
// Bumped whenever what the cache holds is measured differently.
constexpr int kRatingsVersion = 1;

// Holds only what has to be measured from the pixels. The limits are applied after reading, so
// changing one of them leaves cached values valid.
struct CachedRating {
    int recognisedWidth = 0; // 0: not recognised at all
    double contrast = 0;
};

std::map<std::uint64_t, CachedRating> ReadRatings(const std::filesystem::path& file) {
    // Lines of "hash width contrast" under a version line; anything else is left out.
    std::map<std::uint64_t, CachedRating> ratings;
    std::ifstream in(file);
    std::string line;
    // A missing file and one of another version both give an empty map, so the pictures are
    // measured again.
    if (!std::getline(in, line) || line != "ratings " + std::to_string(kRatingsVersion)) return ratings;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string hash;
        CachedRating rating;
        // WriteRatings pads hashes to 16 digits, so a shorter or longer one was not written by it.
        if (!(fields >> hash >> rating.recognisedWidth >> rating.contrast) || hash.size() != 16) continue;
        // Zero is a valid entry: it remembers that the picture was not recognised, which saves
        // trying all over again.
        if (rating.recognisedWidth < 0 || rating.recognisedWidth > RecognisableSize::kWidths[0]) continue;
        // stoull throws when the text does not start as a hex number; that line is dropped and
        // reading goes on.
        try {
            ratings[std::stoull(hash, nullptr, 16)] = rating;
        } catch (const std::exception&) {
        }
    }
    return ratings;
}

void WriteRatings(const std::filesystem::path& file, const std::map<std::uint64_t, CachedRating>& ratings) {
    // A cache that cannot be written only costs the next check the time.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    try {
        // A name of its own, so two runs writing the same cache never write into one file.
        PartialFile partial(file.string());
        {
            std::ofstream out(partial.path(), std::ios::trunc);
            out << "ratings " << kRatingsVersion << "\n";
            for (const auto& [hash, rating] : ratings) {
                char key[17];
                // 16 digits and the terminator fill the 17 bytes exactly.
                std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
                out << key << " " << rating.recognisedWidth << " " << rating.contrast << "\n";
            }
            // Closing flushes what is still buffered, so a full disk shows in the stream's state
            // here, before the old cache is replaced.
            out.close();
            if (!out) return;
        }
        partial.MoveIntoPlace();
    } catch (const IOException&) {
    }
}

// A cell with a single feature counts as missing too. With 64 cells, 26 such cells give 0.406 and
// pass the 0.4 limit, while 25 give 0.39 and do not.
double MissingShare(const ReferencePicture& picture) {
    const std::vector<int> cells = picture.FeatureCells(kGrid);
    return double(std::count_if(cells.begin(), cells.end(), [](int cell) { return cell < 2; })) /
           cells.size();
}

// For the texts only: the comparisons with the limits use the unrounded values.
std::string Rounded(double value) {
    std::ostringstream text;
    text << std::lround(value);
    return text.str();
}

} // namespace

std::vector<PageRating> PageRating::Rate(const std::shared_ptr<const ReferenceLibrary>& library,
                                         const std::optional<std::filesystem::path>& cacheFile) {
    auto cached = cacheFile ? ReadRatings(*cacheFile) : std::map<std::uint64_t, CachedRating>{};
    bool changed = false;
    const auto& pictures = library->pictures();
    std::vector<PageRating> ratings(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const ReferencePicture& picture = pictures[i];
        PageRating& rating = ratings[i];
        rating.trackability = picture.trackability;
        // A hash of 0 stands for no known content: such a picture is measured on each run and
        // never stored.
        const auto known = picture.contentHash ? cached.find(picture.contentHash) : cached.end();
        CachedRating measured;
        if (known != cached.end()) {
            measured = known->second;
        } else {
            const AlignmentImage image = library->Alignment(i);
            cv::Scalar mean, deviation;
            // Without a gray image the deviation stays zero, so the page is reported as low in
            // contrast.
            if (!image.gray.empty()) cv::meanStdDev(image.gray, mean, deviation);
            measured.contrast = deviation[0];
            if (const auto size = RecognisableSize::Find(library, i))
                measured.recognisedWidth = size->widthPixels;
            if (picture.contentHash) {
                cached[picture.contentHash] = measured;
                changed = true;
            }
        }
        // A width of 0 leaves recognisedFrom empty, which becomes a reason further down.
        if (measured.recognisedWidth > 0) rating.recognisedFrom = RecognisableSize{measured.recognisedWidth};
        rating.contrast = measured.contrast;
        // Pixels divided by inches, at 0.0254 metres to the inch: 1000 px printed 0.2 m wide is
        // 7.87 inches, so 127 dpi. An unknown print width gives 0, which the check below leaves
        // out instead of reporting.
        rating.dotsPerInch =
            picture.widthMetres > 0 ? picture.size.width / (picture.widthMetres / 0.0254) : 0;
        rating.missingShare = MissingShare(picture);

        if (picture.features() < kFewFeatures)
            rating.reasons.push_back("too few corners (" + std::to_string(picture.features()) +
                                     " features, " + std::to_string(kFewFeatures) + " wanted)");
        if (rating.missingShare > kMostMissingShare)
            rating.reasons.push_back("no features on " + Rounded(100 * rating.missingShare) +
                                     "% of the picture");
        if (picture.repeats)
            rating.reasons.push_back("repeating texture: its parts can be taken for each other");
        if (rating.contrast < kLowContrast)
            rating.reasons.push_back("low contrast (" + Rounded(rating.contrast) + " of 255, " +
                                     Rounded(kLowContrast) + " wanted)");
        if (rating.dotsPerInch > 0 && rating.dotsPerInch < kFewestDotsPerInch)
            rating.reasons.push_back(
                "picture too small for its print size (" + std::to_string(picture.size.width) +
                " px across " + Rounded(100 * picture.widthMetres) + " cm is " + Rounded(rating.dotsPerInch) +
                " dpi, " + Rounded(kFewestDotsPerInch) + " wanted)");
        if (!rating.recognisedFrom)
            rating.reasons.push_back("not recognised even at " +
                                     std::to_string(RecognisableSize::kWidths[0]) + " px of a " +
                                     std::to_string(RecognisableSize::kFrameWidth) + " px frame");
    }
    if (changed && cacheFile) WriteRatings(*cacheFile, cached);

    // Pages with the same content, or sharing many features, cannot be told apart.
    const ReferenceIndex& index = library->index();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::vector<int> shared = index.SharedFeatures(i, kSameDetail);
        // No more than kIndexedFeatures of a picture count, so the share is taken of that number
        // at most. The lower bound of 1 matters for a picture without features: a limit of 0 would
        // make every other picture look alike.
        const double indexed = std::max<std::size_t>(
            1, std::min<std::size_t>(pictures[i].features(), ReferenceLibrary::kIndexedFeatures));
        for (std::size_t j = 0; j < pictures.size(); ++j) {
            if (j == i) continue;
            const bool same =
                pictures[i].contentHash != 0 && pictures[i].contentHash == pictures[j].contentHash;
            // With 200 indexed features, 50 shared ones are enough. The limit comes from picture
            // i's own count, so j can be listed for i without i being listed for j.
            if (same || shared[j] >= kAlikeShare * indexed) ratings[i].alike.push_back(j);
        }
    }
    return ratings;
}

} // namespace Zelvane::Platform::Vision
