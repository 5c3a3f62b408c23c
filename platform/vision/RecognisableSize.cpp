/*
 * Finds the smallest width at which a picture is still recognised and turns that width into print
 * sizes and distances. Find draws synthetic camera frames with Shown, feeds them to an
 * ImageTracker over the whole library and halves the list of widths. The conversions rest on a
 * pinhole camera: the width in view grows in proportion to distance, so one pixel width stands for
 * a fixed ratio of print width to distance.
 */
#include "platform/vision/RecognisableSize.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <numbers>
#include <sstream>

#include <opencv2/imgproc.hpp>

#include "platform/vision/ImageTracker.h"

namespace Zelvane::Platform::Vision {

namespace {

// The width in view is twice the distance times the tangent of half the angle: at 0.4 m and 60
// degrees, 2 * 0.4 * 0.577 = 0.462 m.
double FrameWidthMetresAt(double distance) {
    return 2 * distance * std::tan(RecognisableSize::kFieldOfViewDegrees / 2 * std::numbers::pi / 180);
}

// The picture `width` pixels wide in the middle of a gray frame, its right side turned 10 degrees away.
cv::Mat Shown(const ReferencePicture& reference, const cv::Mat& image, int width, std::uint64_t seed) {
    const cv::Size frameSize(RecognisableSize::kFrameWidth, RecognisableSize::kFrameHeight);
    cv::Mat frame(frameSize, CV_8U, cv::Scalar(128));
    const double height = double(width) * reference.size.height / reference.size.width;
    cv::Mat small;
    // Brought to twice the final width first: INTER_AREA averages fine detail that bilinear
    // sampling alone would alias at small widths. The lower bound of 2 rows keeps a very flat
    // picture from vanishing.
    cv::resize(image, small, {2 * width, std::max(2, int(std::lround(2 * height)))}, 0, 0, cv::INTER_AREA);
    const cv::Point2f centre(frameSize.width / 2.0f, frameSize.height / 2.0f);
    // The left edge is drawn 4% taller and the right one 4% shorter, which gives the perspective
    // of the turn. At a height of 360 px the edges are 374.4 and 345.6 px.
    const float w = float(width) / 2, h = float(height) / 2, near = 1.04f, far = 0.96f;
    const cv::Point2f from[4] = {
        {0, 0}, {float(small.cols), 0}, {float(small.cols), float(small.rows)}, {0, float(small.rows)}};
    const cv::Point2f to[4] = {centre + cv::Point2f(-w, -h * near), centre + cv::Point2f(w, -h * far),
                               centre + cv::Point2f(w, h * far), centre + cv::Point2f(-w, h * near)};
    // BORDER_TRANSPARENT leaves pixels outside the picture untouched, so the gray 128 background
    // survives.
    cv::warpPerspective(small, frame, cv::getPerspectiveTransform(from, to), frameSize, cv::INTER_LINEAR,
                        cv::BORDER_TRANSPARENT);
    // Signed 16 bits hold the negative noise; converting back to 8 bits clamps the sum to 0..255.
    cv::Mat noise(frameSize, CV_16S);
    // Find passes the width as the seed, so a given width gets the same noise in each run and the
    // result can be repeated.
    cv::RNG rng(seed);
    rng.fill(noise, cv::RNG::NORMAL, 0, 3);
    cv::Mat wide;
    frame.convertTo(wide, CV_16S);
    wide += noise;
    wide.convertTo(frame, CV_8U);
    return frame;
}

} // namespace

double RecognisableSize::PrintWidthCentimetres() const {
    // 64 px of 640 is a tenth of the 46.2 cm in view, so a print of 4.6 cm.
    return 100 * FrameWidthMetresAt(kTypicalDistanceMetres) * widthPixels / kFrameWidth;
}

double RecognisableSize::FarthestMetres(double widthMetres) const {
    // Apparent size falls in inverse proportion to distance: a print 0.2 m wide that needs 4.62 cm
    // at 0.4 m can be 0.4 * 20 / 4.62 = 1.73 m away. The test for 0 avoids dividing by a zero
    // print width.
    return widthPixels > 0 ? kTypicalDistanceMetres * widthMetres * 100 / PrintWidthCentimetres() : 0;
}

std::string RecognisableSize::Describe(double widthMetres) const {
    std::ostringstream text;
    text << std::fixed << widthPixels << " px of a " << kFrameWidth << " px frame: at "
         << std::lround(100 * kTypicalDistanceMetres) << " cm a print from " << std::setprecision(1)
         << PrintWidthCentimetres() << " cm wide, this one up to " << std::setprecision(2)
         << FarthestMetres(widthMetres) << " m away";
    return text.str();
}

std::optional<RecognisableSize> RecognisableSize::Find(const std::shared_ptr<const ReferenceLibrary>& library,
                                                       std::size_t picture) {
    TrackerSettings settings;
    settings.follow = false;
    settings.removeAfterSeconds = 0; // each size is judged on its own
    const ReferencePicture& reference = library->pictures().at(picture);
    ImageTracker tracker(library,
                         CameraIntrinsics::FromFieldOfView({kFrameWidth, kFrameHeight}, kFieldOfViewDegrees),
                         settings);
    const AlignmentImage image = library->Alignment(picture);
    if (image.gray.empty()) return std::nullopt;
    int attempt = 0;
    const auto recognised = [&](int width) {
        tracker.Process(Shown(reference, image.gray, width, std::uint64_t(width)), attempt++);
        // The tracker knows the whole library, so finding some other picture in the frame does not
        // count.
        return std::any_of(tracker.pictures().begin(), tracker.pictures().end(),
                           [&](const auto& p) { return p.inView && p.name == reference.name; });
    };
    // Found by halving the list of widths: a picture recognised at one width is taken to
    // be recognised at every larger one, so four tries do what eleven did.
    if (!recognised(kWidths[0])) return std::nullopt;
    // kWidths[found] has been recognised, while missed is a width that failed or the end of the
    // list. If 150 is the smallest that works, the tries are 180 yes, 100 no, 150 yes, 120 no,
    // which leaves found at 150.
    std::size_t found = 0, missed = std::size(kWidths);
    while (missed - found > 1) {
        const std::size_t middle = (found + missed) / 2;
        (recognised(kWidths[middle]) ? found : missed) = middle;
    }
    return RecognisableSize{kWidths[found]};
}

} // namespace Zelvane::Platform::Vision
