#pragma once
// Helpers of the tests that render: whether this machine can draw at all, and
// comparing a rendered frame with a reference image kept in tests/fixtures/render/.
//
// Two images match when the mean difference per channel is at most
// kMeanTolerance (of 255) and no more than kOutlierShare of the pixels differ
// by more than kOutlierLevel in some channel: room for a different rasteriser
// build, none for a moved widget or a missing text. On a mismatch the frame and
// a difference image (each pixel's largest channel difference, amplified) are
// written next to the test program; ZELVANE_UPDATE_REFERENCES=1 rewrites the references.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/HeadlessContext.h"
#include "platform/render/Image.h"
#include "platform/render/RenderException.h"

namespace Zelvane::Testing {

inline constexpr double kMeanTolerance = 1.5;
inline constexpr int kOutlierLevel = 48;
inline constexpr double kOutlierShare = 0.005;

// Why this machine cannot render, or empty when it can.
inline std::optional<std::string> NoRendering() {
    try {
        Platform::Render::HeadlessContext context;
        return std::nullopt;
    } catch (const Platform::Render::RenderException& error) {
        return std::string(error.what());
    }
}

#define ZELVANE_SKIP_WITHOUT_RENDERING()                                                                     \
    if (const auto why = ::Zelvane::Testing::NoRendering())                                                  \
    GTEST_SKIP() << "no OpenGL ES context can be made on this machine: " << *why

inline std::string Fixture(const std::string& relative) {
    return std::string(ZELVANE_SOURCE_DIR) + "/tests/fixtures/" + relative;
}

// How far two pictures of one size lie apart: the mean difference per channel (of 255) and
// the share of pixels off by more than `outlierLevel` in some channel; with `shown`, each
// pixel's largest difference, amplified, as a picture.
struct PictureDifference {
    double mean = 0, outlierShare = 0;
};
inline PictureDifference Compare(const std::vector<std::uint8_t>& actual,
                                 const std::vector<std::uint8_t>& expected, int outlierLevel,
                                 std::vector<std::uint8_t>* shown = nullptr) {
    if (shown) shown->assign(actual.size(), 0);
    double total = 0;
    std::size_t outliers = 0;
    for (std::size_t i = 0; i < actual.size(); i += 4) {
        int largest = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = std::abs(int(actual[i + c]) - int(expected[i + c]));
            total += d;
            largest = std::max(largest, d);
        }
        if (largest > outlierLevel) ++outliers;
        if (!shown) continue;
        const auto level = static_cast<std::uint8_t>(std::min(255, largest * 4));
        (*shown)[i] = (*shown)[i + 1] = (*shown)[i + 2] = level;
        (*shown)[i + 3] = 255;
    }
    const std::size_t pixels = std::max<std::size_t>(actual.size() / 4, 1);
    return {total / double(pixels * 3), double(outliers) / double(pixels)};
}

inline ::testing::AssertionResult MatchesReference(const Platform::Render::Image& actual,
                                                   const std::string& name) {
    namespace fs = std::filesystem;
    const std::string reference = Fixture("render/" + name + ".png");
    if (std::getenv("ZELVANE_UPDATE_REFERENCES")) {
        fs::create_directories(fs::path(reference).parent_path());
        Platform::Render::SavePng(actual, reference);
        return ::testing::AssertionSuccess() << "reference rewritten";
    }
    const fs::path failures = fs::current_path() / "render-failures";
    const auto keep = [&](const Platform::Render::Image* difference) {
        fs::create_directories(failures);
        Platform::Render::SavePng(actual, (failures / (name + "-actual.png")).string());
        if (difference)
            Platform::Render::SavePng(*difference, (failures / (name + "-difference.png")).string());
    };
    if (!fs::exists(reference)) {
        keep(nullptr);
        return ::testing::AssertionFailure()
               << "no reference " << reference << " (frame kept in " << failures << ")";
    }
    const Platform::Render::Image expected = Platform::Render::LoadImageFile(reference);
    if (expected.width != actual.width || expected.height != actual.height) {
        keep(nullptr);
        return ::testing::AssertionFailure() << name << ": " << actual.width << "x" << actual.height
                                             << ", reference " << expected.width << "x" << expected.height;
    }
    Platform::Render::Image difference{actual.width, actual.height, {}};
    const auto [mean, share] = Compare(actual.rgba, expected.rgba, kOutlierLevel, &difference.rgba);
    if (mean <= kMeanTolerance && share <= kOutlierShare) return ::testing::AssertionSuccess();
    keep(&difference);
    return ::testing::AssertionFailure()
           << name << ": mean difference " << mean << " (at most " << kMeanTolerance << "), " << share * 100
           << "% of pixels off by more than " << kOutlierLevel << " (at most " << kOutlierShare * 100
           << "%); frame and difference in " << failures;
}

} // namespace Zelvane::Testing
