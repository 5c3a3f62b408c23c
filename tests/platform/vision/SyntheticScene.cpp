/*
 * Renders test frames with OpenCV and reports exactly where the picture lies in them. A frame
 * starts as a Background or Townscape canvas; Draw then asks Pose for the camera geometry and
 * warps the reference picture onto that canvas in place. DrawHand can paint over the result, and
 * Degrade is meant to come last because it treats the whole frame as one camera image. Random
 * choices come from a generator seeded inside each call, so no random state carries over from one
 * call to the next.
 */
#include "SyntheticScene.h"

#include <cmath>
#include <numbers>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

namespace Zelvane::Platform::Vision::Testing {

namespace {

// Builds a rotation matrix from angles in degrees. It multiplies column vectors, so the rightmost
// factor acts first: the turn about y, then about x, then about z. Roll therefore turns the
// already tilted picture about the viewing axis.
cv::Matx33d Rotation(double degreesX, double degreesY, double degreesZ) {
    const double x = degreesX * std::numbers::pi / 180, y = degreesY * std::numbers::pi / 180,
                 z = degreesZ * std::numbers::pi / 180;
    const cv::Matx33d rx(1, 0, 0, 0, std::cos(x), -std::sin(x), 0, std::sin(x), std::cos(x));
    const cv::Matx33d ry(std::cos(y), 0, std::sin(y), 0, 1, 0, -std::sin(y), 0, std::cos(y));
    const cv::Matx33d rz(std::cos(z), -std::sin(z), 0, std::sin(z), std::cos(z), 0, 0, 0, 1);
    return rz * rx * ry;
}

// The upper bound of uniform is exclusive, so each channel lies in 0 to 255.
cv::Scalar RandomColour(cv::RNG& rng) {
    return {double(rng.uniform(0, 256)), double(rng.uniform(0, 256)), double(rng.uniform(0, 256))};
}

} // namespace

SyntheticScene::SyntheticScene(cv::Size frame, double horizontalFov)
    : _frame(frame), _intrinsics(CameraIntrinsics::FromFieldOfView(frame, horizontalFov)) {}

cv::Mat SyntheticScene::Background(std::uint64_t seed) const {
    cv::RNG rng(seed);
    // Halving the base colour keeps the canvas at mid-brightness or darker, while the shapes on it
    // use the full range.
    cv::Mat image(_frame, CV_8UC3, RandomColour(rng) * 0.5);
    const int shapes = 60;
    for (int i = 0; i < shapes; ++i) {
        const cv::Point a(rng.uniform(0, _frame.width), rng.uniform(0, _frame.height));
        const cv::Point b(rng.uniform(0, _frame.width), rng.uniform(0, _frame.height));
        switch (i % 4) {
        case 0:
            // A quarter of the way from a to b bounds the rectangle to a quarter of the frame per
            // side; it may extend in either direction from a.
            cv::rectangle(image, a, a + (b - a) / 4, RandomColour(rng), cv::FILLED);
            break;
        case 1:
            // The radius range needs a frame wide enough that a twelfth of it exceeds 3; at 640
            // pixels the radius runs from 3 to 52.
            cv::circle(image, a, rng.uniform(3, _frame.width / 12), RandomColour(rng), cv::FILLED,
                       cv::LINE_AA);
            break;
        case 2:
            cv::line(image, a, b, RandomColour(rng), rng.uniform(1, 4), cv::LINE_AA);
            break;
        default:
            cv::putText(image, std::to_string(rng.uniform(0, 100000)), a, cv::FONT_HERSHEY_SIMPLEX,
                        rng.uniform(0.4, 1.5), RandomColour(rng), 2, cv::LINE_AA);
        }
    }
    return image;
}

cv::Mat SyntheticScene::Townscape(std::uint64_t seed) const {
    cv::RNG rng(seed);
    cv::Mat image(_frame, CV_8UC3, cv::Scalar(90, 40, 30));
    // Starting left of the frame lets the edge cut the first house. The loop ends because x grows
    // by at least a fourteenth of the frame width per house, 45 pixels at a width of 640.
    for (int x = rng.uniform(-20, 0); x < _frame.width;) {
        const int w = rng.uniform(_frame.width / 14, _frame.width / 6);
        const int top = rng.uniform(_frame.height / 8, _frame.height / 2);
        const cv::Scalar wall = RandomColour(rng);
        cv::rectangle(image, {x, top}, {x + w, _frame.height}, wall, cv::FILLED);
        // Windows sit on a grid of 11 by 14 pixels inside the wall, and the random test leaves
        // about one in four dark. The bounds keep them from crossing the right wall or the bottom
        // of the frame.
        for (int wy = top + 8; wy + 8 < _frame.height; wy += 14)
            for (int wx = x + 5; wx + 6 < x + w; wx += 11)
                if (rng.uniform(0, 4) != 0)
                    cv::rectangle(image, {wx, wy}, {wx + 5, wy + 8}, {120, 220, 250}, cv::FILLED);
        x += w + rng.uniform(0, 6);
    }
    return image;
}

GroundTruth SyntheticScene::Pose(cv::Size reference, double widthMetres, const ViewSettings& view) const {
    const double heightMetres = widthMetres * reference.height / reference.width;
    // A picture facing the camera spans fx * width / depth pixels, and this solves that for depth.
    // With fx = 500, a 0.30 m picture and scale 0.5 in a 640-pixel frame, depth is 150 / 320,
    // about 0.47 m.
    const double depth = _intrinsics.fx * widthMetres / (view.scale * _frame.width);
    // The ray has z = 1, so multiplying it by depth gives a translation whose z is exactly that
    // depth.
    const cv::Vec3d ray((view.centre.x * _frame.width - _intrinsics.cx) / _intrinsics.fx,
                        (view.centre.y * _frame.height - _intrinsics.cy) / _intrinsics.fy, 1);
    GroundTruth truth;
    truth.rotation = Rotation(view.tiltX, view.tiltY, view.roll);
    truth.translation = ray * depth;
    const cv::Matx33d& r = truth.rotation;
    // Points of the flat picture have z = 0, so the third rotation column drops out and the
    // translation takes its place.
    const cv::Matx33d extrinsic(r(0, 0), r(0, 1), truth.translation[0], r(1, 0), r(1, 1),
                                truth.translation[1], r(2, 0), r(2, 1), truth.translation[2]);
    // Maps reference pixels to metres about the centre: pixel 0 becomes -widthMetres / 2 and pixel
    // reference.width becomes +widthMetres / 2.
    const cv::Matx33d toMetres(widthMetres / reference.width, 0, -widthMetres / 2, 0,
                               heightMetres / reference.height, -heightMetres / 2, 0, 0, 1);
    truth.homography = _intrinsics.Matrix() * extrinsic * toMetres;
    // The order is top left, top right, bottom right, bottom left; users of truth.corners compare
    // by index and depend on it.
    const cv::Point2d in[4] = {{0, 0},
                               {double(reference.width), 0},
                               {double(reference.width), double(reference.height)},
                               {0, double(reference.height)}};
    for (int i = 0; i < 4; ++i) {
        // The product is homogeneous, so dividing by its third component gives the frame pixel.
        const cv::Vec3d p = truth.homography * cv::Vec3d(in[i].x, in[i].y, 1);
        truth.corners[i] = {float(p[0] / p[2]), float(p[1] / p[2])};
    }
    return truth;
}

GroundTruth SyntheticScene::Draw(cv::Mat& frame, const cv::Mat& reference, double widthMetres,
                                 const ViewSettings& view, std::uint64_t seed) const {
    GroundTruth truth = Pose(reference.size(), widthMetres, view);
    // A print is seen through a lens that averages its fine detail: shrink it to about
    // twice its size in the frame first, as warping alone would alias it.
    cv::Mat source = reference;
    // A working copy, because the returned truth must keep mapping pixels of the full-size
    // reference even when a shrunk one is warped.
    cv::Matx33d homography = truth.homography;
    const double shown = view.scale * _frame.width;
    // With scale 0.5 in a 640-pixel frame the picture shows 320 pixels wide, so a 2000-pixel
    // reference passes the limit of 960 and shrinks to 640.
    if (reference.cols > 3 * shown) {
        const cv::Size smaller(int(std::lround(2 * shown)),
                               int(std::lround(2 * shown * reference.rows / reference.cols)));
        cv::resize(reference, source, smaller, 0, 0, cv::INTER_AREA);
        // Takes shrunk pixels back to reference pixels before the original mapping applies, a
        // factor of 3.125 in that example.
        homography = homography * cv::Matx33d(double(reference.cols) / smaller.width, 0, 0, 0,
                                              double(reference.rows) / smaller.height, 0, 0, 0, 1);
    }
    cv::Mat picture;
    // Writes to a separate buffer, so neither the gain nor the bar below touches the caller's
    // reference. Values above 255 saturate.
    source.convertTo(picture, -1, view.brightness, 0);
    if (view.occlusion > 0) {
        cv::RNG rng(seed);
        const int w = int(view.occlusion * picture.cols);
        // The + 1 offsets the exclusive upper bound, so the bar can also reach the right edge.
        // Occlusion must not exceed 1, or the range turns negative.
        const int x = rng.uniform(0, picture.cols - w + 1);
        cv::rectangle(picture, {x, 0}, {x + w, picture.rows}, RandomColour(rng), cv::FILLED);
    }
    // The transparent border leaves frame pixels outside the picture as they were. That needs a
    // frame of the reference's type, since a mismatch would make OpenCV allocate a new output and
    // lose the background.
    cv::warpPerspective(picture, frame, homography, frame.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
    return truth;
}

// Each step is skipped at its default setting. Noise comes after both blurs, because blurring
// would smooth it away.
void SyntheticScene::Degrade(cv::Mat& frame, const ViewSettings& view, std::uint64_t seed) {
    if (view.blurSigma > 0) cv::GaussianBlur(frame, frame, {0, 0}, view.blurSigma);
    if (view.motionBlur >= 1) {
        // The side is odd so the kernel has a centre pixel, and large enough for the streak at any
        // angle: a length of 9 gives a side of 11.
        const int side = 2 * int(std::ceil(view.motionBlur / 2)) + 1;
        cv::Mat kernel = cv::Mat::zeros(side, side, CV_32F);
        const double angle = view.motionAngle * std::numbers::pi / 180;
        const cv::Point2d half(std::cos(angle) * view.motionBlur / 2, std::sin(angle) * view.motionBlur / 2);
        const int middle = side / 2; // the centre pixel of an odd-sized kernel
        const cv::Point2d centre(middle, middle);
        cv::line(kernel, centre - half, centre + half, cv::Scalar(1), 1, cv::LINE_AA);
        // Weights that sum to 1 keep the overall brightness unchanged.
        kernel /= cv::sum(kernel)[0];
        cv::filter2D(frame, frame, -1, kernel);
    }
    if (view.noiseSigma > 0) {
        // Signed 16-bit values hold negative noise; converting back clamps sums to 0 to 255, so
        // 250 + 9 becomes 255.
        cv::Mat noise(frame.size(), CV_16SC3);
        cv::RNG rng(seed);
        rng.fill(noise, cv::RNG::NORMAL, 0, view.noiseSigma);
        cv::Mat wide;
        frame.convertTo(wide, CV_16SC3);
        wide += noise;
        wide.convertTo(frame, CV_8UC3);
    }
}

// Draws a coverage mask and a darkness mask, then blends skin through them. The frame must be
// 8-bit with three channels. At angle 0 the fingers point to the top of the frame.
void SyntheticScene::DrawHand(cv::Mat& frame, cv::Point2d palm, double width, double angleDegrees) {
    const double a = angleDegrees * std::numbers::pi / 180;
    const cv::Point2d across(std::cos(a), std::sin(a)), up(std::sin(a), -std::cos(a));
    cv::Mat hand(frame.size(), CV_8U, cv::Scalar(0)), shading(frame.size(), CV_8U, cv::Scalar(0));
    cv::ellipse(hand,
                cv::RotatedRect(palm, cv::Size2f(float(width), float(width * 1.1)), float(angleDegrees)),
                cv::Scalar(255), cv::FILLED, cv::LINE_AA);
    for (int f = 0; f < 4; ++f) {
        // Finger offsets run from -1.5 to 1.5 steps. For a width of 100 the bases lie at -36, -12,
        // 12 and 36 across, the inner fingers are 77.5 long and the outer ones 62.5.
        const cv::Point2d base = palm + across * (width * (f - 1.5) * 0.24) + up * (width * 0.3);
        const cv::Point2d tip = base + up * (width * (0.85 - 0.15 * std::abs(f - 1.5)));
        cv::line(hand, base, tip, cv::Scalar(255), std::max(2, int(width * 0.19)), cv::LINE_AA);
        cv::line(shading, base, tip, cv::Scalar(60), std::max(1, int(width * 0.05)), cv::LINE_AA);
    }
    // Skin with a soft shading between the fingers, edges blended like an out-of-focus hand.
    cv::GaussianBlur(hand, hand, {0, 0}, 1.2);
    cv::GaussianBlur(shading, shading, {0, 0}, 2.0);
    for (int y = 0; y < frame.rows; ++y) {
        const unsigned char* h = hand.ptr(y);
        const unsigned char* d = shading.ptr(y);
        cv::Vec3b* p = frame.ptr<cv::Vec3b>(y);
        for (int x = 0; x < frame.cols; ++x) {
            // Zero coverage means the pixel lies outside the hand and keeps its value.
            if (!h[x]) continue;
            const double alpha = h[x] / 255.0, dark = 1 - d[x] / 255.0;
            const cv::Vec3d skin(120 * dark, 150 * dark, 205 * dark);
            for (int c = 0; c < 3; ++c)
                p[x][c] = cv::saturate_cast<unsigned char>(alpha * skin[c] + (1 - alpha) * p[x][c]);
        }
    }
}

// Cycles through discs, boxes and ellipse outlines, later ones covering earlier ones. The width
// must be at least 30, so that a tenth of it exceeds the smallest radius of 2.
cv::Mat MakePicture(cv::Size size, std::uint64_t seed) {
    cv::RNG rng(seed);
    cv::Mat image(size, CV_8UC3, RandomColour(rng));
    for (int i = 0; i < 150; ++i) {
        const cv::Point a(rng.uniform(0, size.width), rng.uniform(0, size.height));
        const int r = rng.uniform(2, size.width / 10);
        if (i % 3 == 0)
            cv::circle(image, a, r, RandomColour(rng), cv::FILLED, cv::LINE_AA);
        else if (i % 3 == 1)
            cv::rectangle(image, a, a + cv::Point(r, r * 2 / 3), RandomColour(rng), cv::FILLED);
        else
            cv::ellipse(image, a, {r, r / 2 + 1}, rng.uniform(0, 180), 0, 360, RandomColour(rng), 2,
                        cv::LINE_AA);
    }
    return image;
}

} // namespace Zelvane::Platform::Vision::Testing
