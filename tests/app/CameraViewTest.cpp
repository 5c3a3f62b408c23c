// Content on the page the camera sees, end to end: camera frames of a printed
// page in known poses (warped onto a cluttered background) go through the camera
// backend into the app, and the renderer draws them with the page's content, one
// fragment of a single colour laid on the page. The colour must cover the page's
// outline as the known pose projects it into the drawn frame, its edges within 1%
// of the frame's diagonal of the page's edges, with nothing drawn beyond them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>
#include <unistd.h>

#include "SyntheticScene.h"
#include "app/cli/TrackCommand.h"
#include "app/content/ContentPackLoader.h"
#include "app/session/AppSession.h"
#include "platform/core/Scene.h"
#include "platform/image/ImageDecoder.h"
#include "platform/media/Mp4Recorder.h"
#include "platform/media/Renderer.h"
#include "platform/media/VideoDecoder.h"
#include "platform/render/Image.h"
#include "platform/render/RenderService.h"
#include "platform/ui/RectTransform.h"
#include "platform/vision/CameraTrackingBackend.h"
#include "support/RenderTesting.h"

using namespace Zelvane;
using Platform::Vision::Testing::GroundTruth;
using Platform::Vision::Testing::SyntheticScene;
using Platform::Vision::Testing::ViewSettings;

namespace {

namespace fs = std::filesystem;

constexpr double kPageWidth = 0.30; // metres, as the test pack's target says
const cv::Size kCameraFrame{640, 480};

// The fragment is magenta; every pixel of the camera's view stays this far from it
// (largest channel difference), so that the fragment shows wherever it is drawn.
constexpr int kDistinct = 120;
constexpr int kDrawn = 40; // a pixel whose colour the content changed by more than this shows the content

int DistanceFromMagenta(const std::uint8_t* rgb) {
    return std::max({255 - int(rgb[0]), int(rgb[1]), 255 - int(rgb[2])});
}

// How well the drawn content matches the page's outline, in drawn pixels.
struct Fit {
    double beyond = 0;    // the farthest content pixel outside the outline
    double uncovered = 0; // the deepest pixel inside the outline that shows no content
    long contentPixels = 0;
};

// `content(x, y)` tells whether a pixel of the frame of `size` shows the content.
template <class Content>
Fit Measure(cv::Size size, const std::vector<cv::Point2f>& outline, Content content) {
    Fit fit;
    const cv::Rect inside = cv::boundingRect(outline) & cv::Rect({}, size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const bool shows = content(x, y);
            fit.contentPixels += shows;
            if (!shows && !inside.contains({x, y})) continue;
            const double depth = cv::pointPolygonTest(outline, cv::Point2f(float(x), float(y)), true);
            if (shows && depth < 0) fit.beyond = std::max(fit.beyond, -depth);
            if (!shows && depth > 0) fit.uncovered = std::max(fit.uncovered, depth);
        }
    return fit;
}

const std::uint8_t* PixelOf(const Platform::Render::Image& image, int x, int y) {
    return &image.rgba[(std::size_t(y) * image.width + x) * 4];
}

// The content is what differs between the frame drawn with it and without it.
Fit MeasureDrawn(const Platform::Render::Image& with, const Platform::Render::Image& without,
                 const std::vector<cv::Point2f>& outline) {
    return Measure({with.width, with.height}, outline, [&](int x, int y) {
        int changed = 0;
        for (int c = 0; c < 3; ++c)
            changed =
                std::max(changed, std::abs(int(PixelOf(with, x, y)[c]) - int(PixelOf(without, x, y)[c])));
        return changed > kDrawn;
    });
}

// In a film, whose pixels went through a lossy encoder: the content is what has the fragment's colour.
Fit MeasureFilmed(const Platform::Render::Image& frame, const std::vector<cv::Point2f>& outline) {
    return Measure({frame.width, frame.height}, outline,
                   [&](int x, int y) { return DistanceFromMagenta(PixelOf(frame, x, y)) < kDistinct / 2; });
}

// The drawn frame with the expected outline over it, for a person to look at.
void KeepForALook(const Platform::Render::Image& drawn, const std::vector<cv::Point2f>& outline,
                  const std::string& name) {
    cv::Mat picture(drawn.height, drawn.width, CV_8UC4, const_cast<std::uint8_t*>(drawn.rgba.data()));
    cv::Mat marked = picture.clone();
    std::vector<cv::Point> corners;
    for (const cv::Point2f& corner : outline) corners.emplace_back(cv::Point(corner * 16));
    cv::polylines(marked, corners, true, cv::Scalar(0, 255, 0, 255), 1, cv::LINE_AA, 4);
    const fs::path folder = fs::current_path() / "render-failures";
    fs::create_directories(folder);
    Platform::Render::SavePng({marked.cols, marked.rows, {marked.data, marked.data + marked.total() * 4}},
                              (folder / ("camera-view-" + name + ".png")).string());
}

ViewSettings Between(const ViewSettings& from, const ViewSettings& to, double t) {
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    ViewSettings view = from;
    view.scale = mix(from.scale, to.scale);
    view.roll = mix(from.roll, to.roll);
    view.tiltX = mix(from.tiltX, to.tiltX);
    view.tiltY = mix(from.tiltY, to.tiltY);
    view.centre = {mix(from.centre.x, to.centre.x), mix(from.centre.y, to.centre.y)};
    return view;
}

// A page found in one view, then moved to another over some frames and held there.
struct Motion {
    const char* name;
    ViewSettings found;
    std::optional<ViewSettings> then; // absent: held still where it was found
    cv::Size screen{1280, 960};       // drawn at half: the camera frame's own size
    int movingFrames = 10;
    int sensorTurn =
        0; // the camera's frames come turned back by this many degrees, and are read with --rotate
};

// Found, placed, its fragment downloaded, switched to and dissolved in: from then on it must cover the page.
constexpr int kSettlingFrames = 13;
constexpr int kHeldFrames = 4;

std::vector<ViewSettings> Views(const Motion& motion) {
    std::vector<ViewSettings> views(kSettlingFrames, motion.found);
    const ViewSettings last = motion.then.value_or(motion.found);
    if (motion.then)
        for (int i = 1; i <= motion.movingFrames; ++i)
            views.push_back(Between(motion.found, last, double(i) / motion.movingFrames));
    views.insert(views.end(), kHeldFrames, last);
    return views;
}

class CameraViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZELVANE_SKIP_WITHOUT_RENDERING();
        folder = fs::temp_directory_path() / ("zelvane-camera-view-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        WritePack();
        const Platform::DecodedImage page =
            Platform::ImageDecoder::DecodeFile(folder / "pack" / "images" / "page.png");
        cv::cvtColor(cv::Mat(page.height, page.width, CV_8UC4, const_cast<std::uint8_t*>(page.rgba.data())),
                     this->page, cv::COLOR_RGBA2BGR);
    }
    void TearDown() override {
        if (!folder.empty()) fs::remove_all(folder);
    }

    // One page whose content is a fragment of one colour covering it, dissolving in at once.
    void WritePack() const {
        const fs::path pack = folder / "pack";
        fs::create_directories(pack / "images");
        fs::create_directories(pack / "videos");
        fs::copy_file(fs::path(ZELVANE_SOURCE_DIR) / "content/demo/images/embankment.png",
                      pack / "images/page.png");
        // The demo's camera view: the tracking service and the content, no UI.
        fs::create_directories(pack / "scenes");
        fs::copy_file(fs::path(ZELVANE_SOURCE_DIR) / "content/demo/scenes/camera-view.yaml",
                      pack / "scenes/camera-view.yaml");
        std::ofstream(pack / "pack.yaml") << "name: Camera view\nscenes: [scenes/camera-view.yaml]\n";
        std::ofstream(pack / "artists.yaml") << "artists: []\n";
        std::ofstream(pack / "pictures.yaml") << "pictures: []\n";
        std::ofstream(pack / "targets.yaml") << "targets:\n  - name: page\n    image: images/page.png\n"
                                                "    size: 0.30\n";
        std::ofstream(pack / "templates.yaml")
            << "templates:\n"
               "  - name: Cover\n"
               "    rotation: [90, 0, 0]\n"
               "    components:\n"
               "      - {type: CachedVideo, urls: [magenta], surfaces: [Surface A, Surface B]}\n"
               "      - {type: PlayFragmentsWhenPlaced}\n"
               "    objects:\n"
               "      - name: Surface A\n"
               "        scale: [0.3, 0.225, 1]\n"
               "        components: [{type: VideoSurface, dissolveTime: 0.05, startDelay: 0}]\n"
               "      - name: Surface B\n"
               "        scale: [0.3, 0.225, 1]\n"
               "        components: [{type: VideoSurface, dissolveTime: 0.05, startDelay: 0}]\n";
        // No picture: nothing is announced, so no panel rises over the view.
        std::ofstream(pack / "content-map.yaml")
            << "entries:\n  - referenceImageName: page\n    template: Cover\n";
        Platform::Mp4Recorder video({(pack / "videos/magenta.mp4").string(), 64, 48, 10, false});
        const std::vector<std::uint8_t> magenta = [] {
            std::vector<std::uint8_t> rgba;
            for (int i = 0; i < 64 * 48; ++i) rgba.insert(rgba.end(), {255, 0, 255, 255});
            return rgba;
        }();
        for (int i = 0; i < 10; ++i) video.AddPicture(magenta.data(), i / 10.0);
        video.Finish();
    }

    // The page drawn into camera frames from `views`, one frame each, as an image folder; from a sensor
    // turned `sensorTurn` degrees, the frames come as it sees them, turned back by as much.
    fs::path WriteFrames(const std::string& name, const std::vector<ViewSettings>& views,
                         int sensorTurn = 0) {
        fs::path frames = folder / name;
        fs::create_directories(frames);
        truths.clear();
        for (std::size_t i = 0; i < views.size(); ++i) {
            cv::Mat frame = scene.Background(7);
            truths.push_back(scene.Draw(frame, page, kPageWidth, views[i], 7));
            frame.forEach<cv::Vec3b>([](cv::Vec3b& pixel, const int*) {
                const std::uint8_t rgb[3] = {pixel[2], pixel[1], pixel[0]};
                if (DistanceFromMagenta(rgb) < kDistinct) pixel[1] = kDistinct + 40;
            });
            if (sensorTurn)
                cv::rotate(frame, frame,
                           sensorTurn == 90    ? cv::ROTATE_90_COUNTERCLOCKWISE
                           : sensorTurn == 180 ? cv::ROTATE_180
                                               : cv::ROTATE_90_CLOCKWISE);
            cv::Mat rgba;
            cv::cvtColor(frame, rgba, cv::COLOR_BGR2RGBA);
            Platform::Render::SavePng({rgba.cols, rgba.rows, {rgba.data, rgba.data + rgba.total() * 4}},
                                      (frames / ("frame-" + std::to_string(i) + ".png")).string());
        }
        return frames;
    }

    // A session of the main scene on a screen of `screen` pixels, tracking from `frames`.
    std::unique_ptr<App::AppSession> Session(const fs::path& frames, cv::Size screen, int sensorTurn = 0) {
        const fs::path data = folder / ("data-" + frames.filename().string());
        fs::create_directories(data);
        std::ofstream(data / "settings.txt") << "not_first_launch=1\n"; // no onboarding over the view
        pack = App::ContentPackLoader().Load(folder / "pack");
        App::AppOptions options;
        options.dataFolder = data.string();
        options.cameraSource = frames.string();
        options.camera.source.rotation = sensorTurn;
        if (sensorTurn % 180) // the field of view across the sensor's frames, which are the upright's height
            options.camera.fieldOfView =
                2 * std::atan(kCameraFrame.height / 2.0 / scene.intrinsics().fx) * 180 / 3.14159265358979;
        options.outputs.snapshotFolder = (folder / "snapshots").string(); // sets the renderer up
        auto session = std::make_unique<App::AppSession>(*pack, timeline, options);
        session->engine().screen().width = screen.width;
        session->engine().screen().height = screen.height;
        session->Start(0); // the camera's view and the content, no UI
        session->RunFrame();
        return session;
    }

    // The frame drawn with the page's content and without it.
    static std::pair<Platform::Render::Image, Platform::Render::Image> Draw(App::AppSession& session) {
        auto& renderer = session.engine().GetService<Platform::Render::RenderService>();
        Platform::Render::Image with = renderer.RenderFrame();
        std::vector<Platform::Renderer*> content;
        for (Platform::SceneObject* root : session.engine().scene().RootObjects())
            if (root->name().rfind("TrackableImageRoot_", 0) == 0) root->GetComponentsInChildren(content);
        for (Platform::Renderer* surface : content) surface->setEnabled(false);
        Platform::Render::Image without = renderer.RenderFrame();
        for (Platform::Renderer* surface : content) surface->setEnabled(true);
        return {std::move(with), std::move(without)};
    }

    // Runs the page through `motion` and checks every frame from the moment its content is in.
    void Follow(const Motion& motion) {
        SCOPED_TRACE(motion.name);
        const fs::path frames = WriteFrames(motion.name, Views(motion), motion.sensorTurn);
        const auto session = Session(frames, motion.screen, motion.sensorTurn);
        while (session->camera()->lastFrame().index + 1 < long(truths.size())) {
            session->RunFrame();
            const long shown = session->camera()->lastFrame().index;
            if (shown < kSettlingFrames - 1) continue;
            const auto [with, without] = Draw(*session);
            const auto outline = OutlineOnScreen(truths.at(std::size_t(shown)), {with.width, with.height});
            const Fit fit = MeasureDrawn(with, without, outline);
            const double tolerance = Tolerance(with);
            SCOPED_TRACE("camera frame " + std::to_string(shown));
            EXPECT_GT(fit.contentPixels, 0) << printed.str();
            EXPECT_LE(fit.beyond, tolerance);
            EXPECT_LE(fit.uncovered, tolerance);
            if (::testing::Test::HasFailure() || std::getenv("ZELVANE_KEEP_CAMERA_VIEWS"))
                KeepForALook(with, outline, std::string(motion.name) + "-" + std::to_string(shown));
        }
    }

    // Where the camera frame's pixels land in a drawn frame of `drawn`: filling it, centred, as the
    // renderer places the camera's picture.
    static std::vector<cv::Point2f> OutlineOnScreen(const GroundTruth& truth, cv::Size drawn) {
        const float scale =
            std::max(float(drawn.width) / kCameraFrame.width, float(drawn.height) / kCameraFrame.height);
        const cv::Point2f shift((kCameraFrame.width * scale - drawn.width) / 2,
                                (kCameraFrame.height * scale - drawn.height) / 2);
        std::vector<cv::Point2f> outline;
        for (const cv::Point2f& corner : truth.corners)
            outline.push_back((corner + cv::Point2f(0.5f, 0.5f)) * scale - shift - cv::Point2f(0.5f, 0.5f));
        return outline;
    }

    static double Tolerance(const Platform::Render::Image& drawn) {
        return 0.01 * std::hypot(drawn.width, drawn.height);
    }

    fs::path folder;
    SyntheticScene scene{kCameraFrame};
    cv::Mat page;
    std::vector<GroundTruth> truths;
    std::unique_ptr<App::ContentPack> pack;
    std::ostringstream printed;
    App::Timeline timeline{printed, App::TimelineStyle{App::TimelineFormat::Text, false, true}};
};

TEST_F(CameraViewTest, ContentCoversThePageInEveryPoseTheCameraSeesItIn) {
    const std::vector<Motion> motions{
        {"facing", {.scale = 0.5}},
        {"turned-90", {.scale = 0.45, .roll = 90}},
        {"turned-180", {.scale = 0.5, .roll = 180}},
        {"small", {.scale = 0.2, .centre = {0.3, 0.65}}},
        {"large", {.scale = 0.85}},
        {"tilted-turned-aside", {.scale = 0.4, .roll = 25, .tiltX = 35, .tiltY = -30, .centre = {0.6, 0.45}}},
        // Steeper than a page is found at: found half as tilted, then tilted on.
        {"tilted-top-away", {.scale = 0.45, .tiltX = 30}, ViewSettings{.scale = 0.45, .tiltX = 60}},
        {"tilted-top-near", {.scale = 0.45, .tiltX = -30}, ViewSettings{.scale = 0.45, .tiltX = -60}},
        {"tilted-right-away", {.scale = 0.45, .tiltY = 30}, ViewSettings{.scale = 0.45, .tiltY = 60}},
        {"tilted-left-away", {.scale = 0.45, .tiltY = -30}, ViewSettings{.scale = 0.45, .tiltY = -60}},
        // A phone's portrait screen shows the middle of a landscape frame, cropped to fill it.
        {"portrait-screen", {.scale = 0.25, .roll = 10, .tiltX = 30}, std::nullopt, {1080, 1920}},
        // A sensor mounted sideways, its frames turned upright by the camera's setting.
        {"sensor-sideways",
         {.scale = 0.4, .tiltX = 20, .tiltY = -25, .centre = {0.4, 0.55}},
         std::nullopt,
         {1280, 960},
         10,
         90},
    };
    for (const Motion& motion : motions) Follow(motion);
}

TEST_F(CameraViewTest, ContentStaysOnAPageThatMovesFrameAfterFrame) {
    // Found facing on the left, then carried right and nearer, turning and tilting as it goes.
    Follow({"moving",
            {.scale = 0.35, .centre = {0.35, 0.5}},
            ViewSettings{.scale = 0.5, .roll = 20, .tiltX = 25, .tiltY = -15, .centre = {0.62, 0.45}},
            {1280, 960},
            30});
}

TEST_F(CameraViewTest, TheTrackersFilmShowsTheContentOnThePageAndWithOutlinesEachPagesOutline) {
    const ViewSettings view{.scale = 0.45, .roll = 15, .tiltX = 30, .tiltY = 20, .centre = {0.55, 0.5}};
    const fs::path frames = WriteFrames("film", std::vector<ViewSettings>(kSettlingFrames + 1, view));
    const auto outline = OutlineOnScreen(truths.back(), kCameraFrame);
    std::vector<Platform::Render::Image> lastFrames;
    for (const bool outlined : {false, true}) {
        SCOPED_TRACE(outlined ? "outlined" : "plain");
        const fs::path film = folder / (outlined ? "outlined.mp4" : "plain.mp4");
        std::vector<std::string> arguments{frames.string(), "--content", (folder / "pack").string(), "--film",
                                           film.string()};
        if (outlined) arguments.push_back("--outline");
        std::ostringstream out, err;
        ASSERT_EQ(App::TrackCommand(arguments, out, err), 0) << err.str();
        Platform::VideoDecoder decoder(film.string());
        ASSERT_EQ(decoder.width(), kCameraFrame.width);
        ASSERT_EQ(decoder.height(), kCameraFrame.height);
        // A frame of the film for every frame of the camera, at its rate.
        EXPECT_NEAR(decoder.length(), double(kSettlingFrames + 1) / 30, 0.5 / 30);
        const Platform::VideoFrame& last = decoder.FrameAt(decoder.length() - 0.5 / 30, false);
        lastFrames.push_back({last.width, last.height, last.rgba});
        const Platform::Render::Image& shown = lastFrames.back();
        const Fit fit = MeasureFilmed(shown, outline);
        EXPECT_GT(fit.contentPixels, 0);
        EXPECT_LE(fit.uncovered, Tolerance(shown));
        if (!outlined) EXPECT_LE(fit.beyond, Tolerance(shown));
        if (::testing::Test::HasFailure() || std::getenv("ZELVANE_KEEP_CAMERA_VIEWS"))
            KeepForALook(shown, outline, outlined ? "film-outlined" : "film");
    }
    // Outlined, each edge of the page has the outline's green on it where the plain film has
    // none: the camera's picture around the page may hold green of its own.
    const auto green = [](const std::uint8_t* p) { return p[1] > 170 && p[0] < 150 && p[2] < 150; };
    const auto outlineAt = [&](cv::Point2f at) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int x = int(at.x) + dx, y = int(at.y) + dy;
                if (green(PixelOf(lastFrames[1], x, y)) && !green(PixelOf(lastFrames[0], x, y))) return true;
            }
        return false;
    };
    for (std::size_t c = 0; c < 4; ++c)
        EXPECT_TRUE(outlineAt((outline[c] + outline[(c + 1) % 4]) / 2)) << "edge " << c;
}

} // namespace
