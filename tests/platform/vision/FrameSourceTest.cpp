/*
 * Checks how folders, video files and camera names are opened and read as frames, how a turned
 * picture and its lens stay in agreement, and how lens intrinsics are loaded or derived. The tests
 * write their inputs into a temporary folder that the fixture makes before each test and deletes
 * after it. Sources are opened by name and frames are pulled until a read returns false. Failures
 * are expected as VisionException, and most tests compare its text, so rewording a message means
 * changing the test too.
 */
#include "platform/vision/FrameSource.h"

#include <fstream>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/media/Mp4Recorder.h"
#include "platform/vision/CameraDeviceSource.h"
#include "platform/vision/CameraIntrinsics.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {
namespace {

class FrameSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("zelvane-frames-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed never reaches TearDown, so leftovers under the same test name are
        // cleared first; a stale frame would change the order and count read back.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Gives the message of a VisionException, or a text matching none of the expected messages if
    // the source opens. Any other exception passes through and fails the test.
    std::string ErrorOf(const std::string& source) {
        try {
            FrameSource::Open(source);
        } catch (const VisionException& error) {
            return error.what();
        }
        return "(no error)";
    }
    std::filesystem::path folder;
};

TEST_F(FrameSourceTest, AFolderIsReadInTheOrderOfTheFrameNumbers) {
    // Written out of order, and with 10, which sorts before 2 as text: plain name order would give
    // 1, 10, 2. The blue channel carries the number, and PNG keeps it exactly.
    for (int number : {10, 2, 1}) {
        cv::imwrite((folder / ("frame-" + std::to_string(number) + ".png")).string(),
                    cv::Mat(8, 8, CV_8UC3, cv::Scalar(number, 0, 0)));
    }
    std::ofstream(folder / "notes.txt") << "not a frame";
    auto source = FrameSource::Open(folder.string(), {.folderFrameRate = 10});
    Frame frame;
    std::vector<int> order;
    std::vector<double> times;
    while (source->Read(frame)) {
        order.push_back(frame.image.at<cv::Vec3b>(0, 0)[0]);
        times.push_back(frame.timestamp);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 10}));
    // Times follow the position in the sequence, not the file number: frame 10 is third, so at 10
    // frames per second it comes at 0.2.
    EXPECT_EQ(times, (std::vector<double>{0, 0.1, 0.2}));
}

TEST_F(FrameSourceTest, AVideoFileIsReadAtItsOwnFrameRate) {
    const auto file = folder / "clip.mp4";
    Mp4Recorder writer({file.string(), 64, 48, 25, false});
    for (int i = 0; i < 5; ++i) {
        cv::Mat rgba;
        cv::cvtColor(cv::Mat(48, 64, CV_8UC3, cv::Scalar(40 * i, 40, 40)), rgba, cv::COLOR_BGR2RGBA);
        writer.AddPicture(rgba.data, i / 25.0);
    }
    // The writer lives until the test ends, so its destructor cannot complete the file in time for
    // the reading below.
    writer.Finish();
    auto source = FrameSource::Open(file.string());
    Frame frame;
    int count = 0;
    double last = 0;
    while (source->Read(frame)) {
        ++count;
        last = frame.timestamp;
        EXPECT_EQ(frame.image.size(), cv::Size(64, 48));
    }
    EXPECT_EQ(count, 5);
    EXPECT_DOUBLE_EQ(last, 4 / 25.0);
}

TEST_F(FrameSourceTest, BadSourcesFailWithAClearMessage) {
    std::ofstream(folder / "corrupt.mp4") << "this is not a video at all";
    std::filesystem::create_directories(folder / "empty");
    // Messages are matched as parts of the full text. The high device numbers count on the machine
    // having no such cameras.
    const struct {
        std::string source, message;
    } cases[] = {
        {(folder / "corrupt.mp4").string(),
         "Cannot read video file '" + (folder / "corrupt.mp4").string() + "'"},
        {(folder / "missing.mp4").string(),
         "Video file '" + (folder / "missing.mp4").string() + "' not found"},
        {(folder / "empty").string(), "holds no png, jpg or bmp images"},
        {"camera:97", "Camera device '/dev/video97' not found"},
        {"/dev/video98", "Camera device '/dev/video98' not found"},
        {"camera:front", "Bad camera 'camera:front'"},
    };
    for (const auto& c : cases)
        EXPECT_NE(ErrorOf(c.source).find(c.message), std::string::npos) << ErrorOf(c.source);
}

TEST_F(FrameSourceTest, ASidewaysSensorsFramesAndItsLensAreTurnedUprightTogether) {
    // A lens off-centre and not square, and a point it sees on the pixel (37, 12) of its 64 x 48 frames.
    const cv::Size sensor(64, 48);
    const CameraIntrinsics lens{500, 520, 30, 22};
    // Here (7 / 500, -10 / 520), about (0.014, -0.0192).
    const double x = (37 - lens.cx) / lens.fx, y = (12 - lens.cy) / lens.fy; // on the plane 1 m ahead
    cv::Mat marked(sensor, CV_8UC3, cv::Scalar(0, 0, 0));
    marked.at<cv::Vec3b>(12, 37) = {255, 255, 255};
    cv::imwrite((folder / "frame-0.png").string(), marked);
    for (const int turn : {90, 180, 270}) {
        SCOPED_TRACE(turn);
        auto source = FrameSource::Open(folder.string(), {.rotation = turn});
        Frame frame;
        ASSERT_TRUE(source->Read(frame));
        EXPECT_EQ(frame.image.size(), turn == 180 ? sensor : cv::Size(sensor.height, sensor.width));
        cv::Point seen;
        // The location search needs a single channel, so each pixel becomes three columns. The
        // white pixel fills columns 3x to 3x + 2, and the whole-number division by 3 gives x
        // whichever of them is reported.
        cv::minMaxLoc(cv::Mat(frame.image.reshape(1, frame.image.rows)), nullptr, nullptr, nullptr, &seen);
        seen.x /= 3;
        // The camera turned with its picture sees the point turned back: (x, y) to (-y, x) a quarter turn.
        double turnedX = x, turnedY = y;
        // The pair is built from the old values before either is assigned. One quarter turn gives
        // (0.0192, 0.014), which a lens of fx 520, fy 500, cx 25, cy 30 puts on pixel (35, 37).
        for (int quarter = 0; quarter < turn / 90; ++quarter)
            std::tie(turnedX, turnedY) = std::pair(-turnedY, turnedX);
        const CameraIntrinsics upright = lens.Rotated(turn, sensor);
        EXPECT_NEAR(upright.fx * turnedX + upright.cx, seen.x, 1e-9);
        EXPECT_NEAR(upright.fy * turnedY + upright.cy, seen.y, 1e-9);
    }
    EXPECT_THROW(FrameSource::Open(folder.string(), {.rotation = 45}), VisionException);
}

TEST_F(FrameSourceTest, ADeviceThatIsNoCameraIsNamedWithWhatItIsNot) {
    try {
        // The path exists, so this gets past the not-found check and reaches the one for the kind
        // of device.
        CameraDeviceSource camera("/dev/null");
        ADD_FAILURE() << "opened /dev/null as a camera";
    } catch (const VisionException& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open camera device '/dev/null': not a video device");
    }
}

TEST_F(FrameSourceTest, IntrinsicsComeFromAFileOrTheFieldOfView) {
    const CameraIntrinsics fov = CameraIntrinsics::FromFieldOfView({640, 480}, 90);
    // Half the width over the tangent of half the angle: 320 / tan 45 = 320. The centre is (480 -
    // 1) / 2, as pixel centres lie on whole numbers.
    EXPECT_NEAR(fov.fx, 320, 1e-9);
    EXPECT_NEAR(fov.cy, 239.5, 1e-9);

    const auto file = folder / "camera.txt";
    std::ofstream(file) << "# phone\nfx 500\nfy 510 # measured\ncx 330\ncy 235\n";
    const CameraIntrinsics loaded = CameraIntrinsics::Load(file, {640, 480});
    EXPECT_EQ(loaded.fx, 500);
    EXPECT_EQ(loaded.fy, 510);
    EXPECT_EQ(loaded.cx, 330);
    // Opening truncates the file, so only the angle is left, and the temporary stream closes at
    // the end of the statement, before Load reads it.
    std::ofstream(file) << "hfov 90\n";
    EXPECT_NEAR(CameraIntrinsics::Load(file, {640, 480}).fx, 320, 1e-9);

    const struct {
        std::string text, message;
    } bad[] = {
        {"fx 500\nfy 500\ncx 320\n", "missing 'cy'"},
        {"fx five\n", ":1: expected `fx <number>`"},
        {"fx 1\nzoom 2\n", ":2: unknown setting 'zoom'"},
        {"fx -1\nfy 1\ncx 1\ncy 1\n", "focal lengths must be positive"},
    };
    for (const auto& c : bad) {
        std::ofstream(file) << c.text;
        try {
            CameraIntrinsics::Load(file, {640, 480});
            ADD_FAILURE() << c.text;
        } catch (const VisionException& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace Zelvane::Platform::Vision
