#pragma once
// Pages at print resolution (2400-3500 px wide, as a publisher has them): the demo
// pack's pictures upscaled and pictures made at that size, each printed on paper
// with its grain and tint. Made from fixed seeds, so every run sees the same pages.

#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace Zelvane::Platform::Vision::Testing {

struct PrintedPage {
    std::string name;
    cv::Mat image; // BGR at print resolution
    float widthMetres = 0.3f;
};

// Four demo pictures, then four made ones (landscape, portrait, wide and square).
std::vector<PrintedPage> MakePrintedPages();
// Ink on paper: the paper's tint, its grain and a faint mottling.
void PrintOnPaper(cv::Mat& image, std::uint64_t seed);

} // namespace Zelvane::Platform::Vision::Testing
