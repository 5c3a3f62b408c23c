// The smallest size at which a picture is recognised, found by trying it.

#include "platform/vision/RecognisableSize.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "SyntheticScene.h"

namespace Zelvane::Platform::Vision {
namespace {

TEST(RecognisableSizeTest, FaintDetailNeedsALargerPictureAndFlatPaintIsNeverRecognised) {
    const cv::Mat bold = Testing::MakePicture({800, 600}, 21);
    cv::Mat faint;
    cv::GaussianBlur(bold, faint, {0, 0}, 4);
    faint.convertTo(faint, -1, 0.25, 96);
    auto library = std::make_shared<ReferenceLibrary>();
    library->Add("bold", bold, 0.3f);
    library->Add("faint", faint, 0.3f);
    library->Add("flat", cv::Mat(600, 800, CV_8UC3, cv::Scalar(90, 160, 200)), 0.3f);

    const auto boldSize = RecognisableSize::Find(library, 0);
    ASSERT_TRUE(boldSize);
    EXPECT_LE(boldSize->widthPixels, 150);
    const auto faintSize = RecognisableSize::Find(library, 1);
    EXPECT_TRUE(!faintSize || faintSize->widthPixels > boldSize->widthPixels);
    EXPECT_FALSE(RecognisableSize::Find(library, 2));

    // At 40 cm a 60-degree camera sees 46.2 cm across 640 pixels.
    const RecognisableSize hundred{100};
    EXPECT_NEAR(hundred.PrintWidthCentimetres(), 7.22, 0.01);
    EXPECT_NEAR(hundred.FarthestMetres(0.3), 1.66, 0.01);
}

} // namespace
} // namespace Zelvane::Platform::Vision
