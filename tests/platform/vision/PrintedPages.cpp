/*
 * Makes the set of print-size pages: demo pictures enlarged to fixed widths, then pictures drawn
 * at full size. All go through the same paper effect at the end, each with its own seed.
 */
#include "PrintedPages.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "SyntheticScene.h"
#include "VisionTestSupport.h"

namespace Zelvane::Platform::Vision::Testing {

void PrintOnPaper(cv::Mat& image, std::uint64_t seed) {
    cv::RNG rng(seed);
    // The mottle is made at a 32nd of the size and enlarged, which gives broad soft patches, while
    // the grain stays a few pixels wide.
    cv::Mat grain(image.size(), CV_32F), mottle(image.size() / 32, CV_32F);
    rng.fill(grain, cv::RNG::NORMAL, 0, 0.06);
    cv::GaussianBlur(grain, grain, {0, 0}, 1.2);
    rng.fill(mottle, cv::RNG::NORMAL, 0, 0.03);
    cv::resize(mottle, mottle, image.size(), 0, 0, cv::INTER_CUBIC);
    cv::Mat paper = grain + mottle + 1.0f;
    cv::Mat planes[3];
    cv::Mat ink;
    image.convertTo(ink, CV_32FC3);
    cv::split(ink, planes);
    const float tint[3] = {0.90f, 0.94f, 0.97f}; // warm paper white, BGR
    // The added 6 lifts black off zero: ink 0 becomes 6, and white 255 in blue becomes about 235
    // before grain. The conversion back to bytes clamps what falls outside 0 to 255.
    for (int c = 0; c < 3; ++c) planes[c] = planes[c].mul(paper) * tint[c] + 6;
    cv::merge(planes, 3, ink);
    ink.convertTo(image, CV_8UC3);
}

std::vector<PrintedPage> MakePrintedPages() {
    std::vector<PrintedPage> pages;
    // One width for each demo picture, matched by index; a longer demo pack needs more entries
    // here.
    const int demoWidths[] = {2400, 2800, 3200, 3500};
    const auto demo = DemoPictures();
    for (std::size_t i = 0; i < demo.size(); ++i) {
        const cv::Mat screen = cv::imread(demo[i].file.string());
        PrintedPage page{demo[i].name + "-print", {}, 0.3f};
        const int width = demoWidths[i];
        cv::resize(screen, page.image, {width, width * screen.rows / screen.cols}, 0, 0, cv::INTER_CUBIC);
        pages.push_back(std::move(page));
    }
    const cv::Size made[] = {{3000, 2100}, {2600, 3400}, {3500, 2400}, {2400, 2400}};
    for (std::size_t i = 0; i < std::size(made); ++i)
        pages.push_back({"made-" + std::to_string(i + 1), MakePicture(made[i], 700 + i), 0.25f});
    for (std::size_t i = 0; i < pages.size(); ++i) PrintOnPaper(pages[i].image, 90 + i);
    return pages;
}

} // namespace Zelvane::Platform::Vision::Testing
