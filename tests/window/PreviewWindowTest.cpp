// `zelvane preview` as a person uses it: a real window on a virtual X server,
// the mouse and keys from xdotool, the window's pixels grabbed with ffmpeg's
// x11grab, the timeline read from the program's output.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/render/Image.h"
#include "support/ReadmeGuide.h"
#include "window/ChildProcess.h"
#include "window/VirtualDisplay.h"

using namespace WindowTesting;
using Zelvane::Platform::Render::Image;
namespace fs = std::filesystem;

namespace {

constexpr double kStartSeconds = 90; // a loaded machine draws slowly; the window comes when it comes
constexpr double kEventSeconds = 30;
constexpr const char* kTitle = "Demo calendar 2026"; // the demo pack's name
// A sanitizer build's program: the window system's libraries, which SDL and Mesa load and
// unload at run time, keep memory that the leak checker cannot name or free; finding the app's
// own leaks is the in-process tests' job. Address errors still stop the program.
constexpr const char* kChildSanitizer = "detect_leaks=0";
// At --scale 0.5 the window shows the 1080 x 1920 screen at 540 x 960.
constexpr int kWidth = 540, kHeight = 960;

// Lines of a JSON timeline with event `event` that contain `text`.
std::vector<std::string> Events(const std::string& timeline, const std::string& event,
                                const std::string& text = "") {
    std::vector<std::string> found;
    std::istringstream lines(timeline);
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos &&
            line.find(text) != std::string::npos)
            found.push_back(line);
    return found;
}

// The share of pixels in rows [top, bottom) of `image` (fractions of its height)
// that are the near-white of the information panel.
double PanelShare(const Image& image, double top, double bottom) {
    std::size_t light = 0, all = 0;
    for (int y = static_cast<int>(top * image.height); y < static_cast<int>(bottom * image.height); ++y)
        for (int x = 0; x < image.width; ++x, ++all) {
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            if (std::min({p[0], p[1], p[2]}) > 225) ++light;
        }
    return static_cast<double>(light) / static_cast<double>(all);
}

double Grey(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return (p[0] + p[1] + p[2]) / 3.0;
}

// How far (pixels, negative to the left) the picture in rows [top, bottom) moved from
// `before` to `after`: the shift, by at most half the width, that makes them agree best.
int HorizontalShift(const Image& before, const Image& after, int top, int bottom) {
    int best = 0;
    double bestCost = 1e30;
    for (int shift = -before.width / 2; shift <= before.width / 2; ++shift) {
        double cost = 0;
        int compared = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = std::max(0, shift); x < std::min(before.width, before.width + shift);
                 ++x, ++compared)
                cost += std::abs(Grey(after, x, y) - Grey(before, x - shift, y));
        cost /= compared;
        if (cost < bestCost) bestCost = cost, best = shift;
    }
    return best;
}

// `zelvane preview` on a virtual display of its own, shown as `windowArguments` say.
class PreviewRun : public ::testing::Test {
protected:
    PreviewRun(int displayWidth, int displayHeight, std::vector<std::string> windowArguments)
        : display(displayWidth, displayHeight), windowArguments(std::move(windowArguments)) {}

    void SetUp() override {
        if (display.failure()) GTEST_SKIP() << "no X server can be started here: " << *display.failure();
        folder =
            fs::temp_directory_path() / ("zelvane-window-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "shots");
    }
    void TearDown() override {
        app.reset();
        if (!HasFailure() && !folder.empty()) fs::remove_all(folder);
    }

    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments = {ZELVANE_PROGRAM,
                                              "preview",
                                              "--json",
                                              "--screenshots",
                                              (folder / "shots").string(),
                                              "--data-dir",
                                              (folder / "data").string()};
        arguments.insert(arguments.end(), windowArguments.begin(), windowArguments.end());
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        app = std::make_unique<ChildProcess>(
            arguments,
            // SDL's disk driver writes what the sound device would play into a file.
            Environment({{"DISPLAY", display.name()},
                         {"SDL_AUDIODRIVER", "disk"},
                         {"SDL_DISKAUDIOFILE", (folder / "sound.f32").string()},
                         {"ASAN_OPTIONS", kChildSanitizer}}),
            folder / "out.txt", folder / "err.txt");
        started = std::chrono::steady_clock::now();
    }
    std::string Out() const { return ReadText(folder / "out.txt"); }
    std::string Err() const { return ReadText(folder / "err.txt"); }

    // Waits until `done` holds for the program's output; false when it ended or time ran out first.
    bool WaitFor(const std::function<bool()>& done, double seconds = kEventSeconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            if (app->WaitFor(0)) return done();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool WaitForEvent(const std::string& event, const std::string& text, double seconds = kEventSeconds) {
        return WaitFor([&] { return !Events(Out(), event, text).empty(); }, seconds);
    }

    std::string Shell(const std::string& command) {
        const std::string line = "DISPLAY=" + display.name() + " " + command + " 2>&1";
        std::string output;
        if (FILE* pipe = ::popen(line.c_str(), "r")) {
            std::array<char, 256> buffer;
            while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
            ::pclose(pipe);
        }
        return output;
    }
    // xdotool commands on the window (mousemove --window keeps coordinates in the window's pixels).
    void Xdo(const std::string& commands) {
        const std::string line = "DISPLAY=" + display.name() + " xdotool " + commands;
        ASSERT_EQ(std::system(line.c_str()), 0) << line;
    }
    std::string Window() {
        std::string id;
        WaitFor([&] {
            id = Shell(std::string("xdotool search --name '^") + kTitle + "$'");
            id = id.substr(0, id.find('\n'));
            return !id.empty() && id.find_first_not_of("0123456789") == std::string::npos;
        });
        return id;
    }
    Image Grab(const std::string& window, const std::string& name) {
        const fs::path file = folder / (name + ".png");
        Shell("ffmpeg -loglevel error -y -f x11grab -window_id " + window + " -draw_mouse 0 -i " +
              display.name() + " -frames:v 1 " + file.string());
        return Zelvane::Platform::Render::LoadImageFile(file.string());
    }
    double SecondsSinceStart() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    VirtualDisplay display;
    std::vector<std::string> windowArguments;
    fs::path folder;
    std::unique_ptr<ChildProcess> app;
    std::chrono::steady_clock::time_point started;
};

struct PreviewWindowTest : PreviewRun {
    PreviewWindowTest() : PreviewRun(1280, 1024, {"--scale", "0.5"}) {}
};

// A phone's display held sideways.
struct PreviewFullscreenTest : PreviewRun {
    static constexpr int kDisplayWidth = 960, kDisplayHeight = 540;
    PreviewFullscreenTest() : PreviewRun(kDisplayWidth, kDisplayHeight, {"--fullscreen"}) {}
};

TEST_F(PreviewWindowTest, TheMouseDragsTheOnboardingAndANumberKeyPutsAPageBeforeTheCamera) {
    Start();
    ASSERT_TRUE(WaitForEvent("pager", "\"shown\"", kStartSeconds)) << Out() << Err();
    const std::string window = Window();
    ASSERT_FALSE(window.empty()) << "no window titled " << kTitle;
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the fade-in over
    const Image first = Grab(window, "1-onboarding");
    ASSERT_EQ(first.width, kWidth);
    ASSERT_EQ(first.height, kHeight);

    // Held halfway through a drag 150 px to the left, the page follows the pointer.
    Xdo("mousemove --window " + window + " 450 500 mousedown 1 sleep 0.1 mousemove --window " + window +
        " 400 500 sleep 0.1 mousemove --window " + window + " 350 500 sleep 0.1 mousemove --window " +
        window + " 300 500 sleep 0.5");
    const Image held = Grab(window, "2-held");
    // The title and the text under it, above anything that does not move with the page.
    EXPECT_NEAR(HorizontalShift(first, held, 150, 290), -150, 15);
    // Let go past half the page, moving on: the pager goes to the next page.
    Xdo("mousemove --window " + window + " 200 500 sleep 0.03 mousemove --window " + window +
        " 100 500 sleep 0.03 mouseup 1");
    ASSERT_TRUE(WaitForEvent("page", "\"page\":1")) << Out();

    // A quick drag to the last page, and a click on its button closes the onboarding.
    Xdo("mousemove --window " + window + " 450 500 mousedown 1 sleep 0.1 mousemove --window " + window +
        " 300 500 sleep 0.1 mousemove --window " + window + " 150 500 sleep 0.1 mouseup 1");
    ASSERT_TRUE(WaitForEvent("page", "\"page\":2")) << Out();
    std::this_thread::sleep_for(std::chrono::milliseconds(800)); // settled on it
    Xdo("mousemove --window " + window + " 270 880 click 1");
    ASSERT_TRUE(WaitForEvent("pager", "\"closed\"")) << Out();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Image table = Grab(window, "3-table");
    EXPECT_LT(PanelShare(table, 0.72, 0.80), 0.05) << "the panel shows before any page was found";

    // Page 1 in front of the camera: found, placed, and the panel rises with its artist.
    Xdo("key --window " + window + " 1");
    ASSERT_TRUE(WaitForEvent("reached", "Bottom Panel anchoredPosition.y to 102")) << Out();
    const std::string timeline = Out();
    EXPECT_EQ(
        Events(timeline, "tracking", "\"added\",\"image\":\"page-01-embankment\",\"state\":\"Tracking\"")
            .size(),
        1u);
    EXPECT_EQ(Events(timeline, "placed", "[0.000000,0.000000,0.500000]").size(), 1u);
    EXPECT_FALSE(Events(timeline, "text", "Анна Лебедева").empty());
    const Image panel = Grab(window, "4-panel");
    EXPECT_GT(PanelShare(panel, 0.72, 0.80), 0.5) << "the panel did not rise";

    // The screenshot key writes what the window shows.
    Xdo("key --window " + window + " s");
    ASSERT_TRUE(WaitFor([&] { return Err().find("zelvane preview: screenshot ") != std::string::npos; }))
        << Err();
    const std::string said = Err().substr(Err().find("screenshot ") + 11);
    const Image screenshot = Zelvane::Platform::Render::LoadImageFile(said.substr(0, said.find('\n')));
    EXPECT_EQ(screenshot.width, kWidth);
    EXPECT_EQ(screenshot.height, kHeight);
    EXPECT_GT(PanelShare(screenshot, 0.72, 0.80), 0.5);

    Xdo("key --window " + window + " Escape");
    EXPECT_EQ(app->WaitFor(kEventSeconds), 0) << Err();
    EXPECT_NE(Out().find("{\"summary\":{\"frames\":"), std::string::npos) << Out();
}

TEST_F(PreviewWindowTest, AScenarioPlaysFirstInRealTimeAndTheWindowStaysInteractive) {
    const fs::path scenario = folder / "onboarding.scn";
    std::ofstream(scenario) << "start\nwait 3.5\n"
                               "swipe 900 1000 150 1000 0.3\nwait 0.8\n"
                               "swipe 900 1000 150 1000 0.3\nwait 0.8\n"
                               "press \"Start Button\"\nwait 0.5\n"
                               "press \"Sound Track 1\"\nwait 1\n";
    Start({scenario.string()});
    ASSERT_TRUE(WaitForEvent("pager", "\"closed\"", kStartSeconds)) << Out() << Err();
    // The button is pressed 5.1 s into the scenario (a swipe's moves run during the wait after
    // it): as long by the wall clock.
    EXPECT_GE(SecondsSinceStart(), 5.1);
    const std::string closed = Events(Out(), "pager", "\"closed\"").front();
    EXPECT_GE(std::stod(closed.substr(closed.find("\"t\":") + 4)), 5.1) << closed;

    const std::string window = Window();
    ASSERT_FALSE(window.empty());
    Xdo("key --window " + window + " 2");
    EXPECT_TRUE(WaitForEvent("tracking", "\"added\",\"image\":\"page-02-bridge\"")) << Out();

    // The sound track reached the sound device: 48 kHz stereo floats, not all silence.
    ASSERT_TRUE(WaitForEvent("media", "\"audio started\"")) << Out();
    // As much as the device has been given by then, however slowly a loaded machine plays it.
    const auto loudSamples = [&] {
        const std::string sound = ReadText(folder / "sound.f32");
        std::size_t loud = 0;
        for (std::size_t at = 0; at + sizeof(float) <= sound.size(); at += sizeof(float)) {
            float sample;
            std::memcpy(&sample, sound.data() + at, sizeof sample);
            if (std::abs(sample) > 0.01f) ++loud;
        }
        return loud;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kEventSeconds);
    while (loudSamples() <= 4800u && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GT(loudSamples(), 4800u); // 50 ms of both channels

    // Closed from outside (a terminal's kill), it ends as if closed by hand.
    ::kill(app->pid(), SIGTERM);
    EXPECT_EQ(app->WaitFor(kEventSeconds), 0) << Err();
    EXPECT_NE(Out().find("{\"summary\":{\"frames\":"), std::string::npos);
}

TEST_F(PreviewFullscreenTest, TheDisplayIsThePhonesScreenWithItsSizeAndOrientation) {
    Start();
    ASSERT_TRUE(WaitForEvent("device", "\"orientation\":\"LandscapeLeft\"", kStartSeconds)) << Out() << Err();
    const std::string window = Window();
    ASSERT_FALSE(window.empty()) << "no window titled " << kTitle;
    EXPECT_NE(Shell("xdotool getwindowgeometry " + window)
                  .find("Geometry: " + std::to_string(kDisplayWidth) + "x" + std::to_string(kDisplayHeight)),
              std::string::npos);
    ASSERT_TRUE(WaitForEvent("pager", "\"shown\"", kStartSeconds)) << Out();
    // The whole display shows the app: once the onboarding has faded in, its light page reaches the
    // display's edge, where a window smaller than the display would leave the dark desktop.
    Image shown;
    const bool light = WaitFor([&] {
        shown = Grab(window, "fullscreen");
        return shown.width == kDisplayWidth && shown.height == kDisplayHeight &&
               Grey(shown, 2, kDisplayHeight / 2) > 200;
    });
    EXPECT_TRUE(light) << shown.width << " x " << shown.height << ", grey "
                       << (shown.width > 2 ? Grey(shown, 2, shown.height / 2) : -1);

    Xdo("key --window " + window + " Escape");
    EXPECT_EQ(app->WaitFor(kEventSeconds), 0) << Err();
}

// How much redder than blue the pixel at (x, y) is: the start button, blue, then orange.
double Orangeness(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return p[0] - p[2];
}

// The README's "Change a screen in five steps" in a live window: each edit of the guide
// shows once saved; a slip is told while the window stays open on what it showed.
TEST_F(PreviewWindowTest, TheGuidesEditsShowInTheWindowAndOneThatNoLongerLoadsIsSaidWithoutClosingIt) {
    const fs::path pack = folder / "pack";
    fs::copy(fs::path(ZELVANE_SOURCE_DIR) / "content/demo", pack, fs::copy_options::recursive);
    const auto blocks = ReadmeGuide::Blocks(ReadmeGuide::ReadText(fs::path(ZELVANE_SOURCE_DIR) / "README.md"),
                                            "## Change a screen in five steps");
    Start({"--content", pack.string()});
    ASSERT_TRUE(WaitForEvent("pager", "\"shown\"", kStartSeconds)) << Out() << Err();
    const std::string window = Window();
    ASSERT_FALSE(window.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The start button, blue, 100 to 220 px above the bottom of the 960 px window's 1920 px screen.
    EXPECT_LT(Orangeness(Grab(window, "1-before"), 40, 880), 50);

    std::size_t reloads = 0;
    for (const ReadmeGuide::Block& block : blocks) {
        if (!block.diff) continue;
        ReadmeGuide::Apply(block, pack);
        ASSERT_TRUE(WaitFor([&] { return Events(Out(), "reload", "\"scene\":\"Main\"").size() > reloads; }))
            << block.file << "\n"
            << Out();
        ++reloads;
    }
    ASSERT_EQ(reloads, 3u);
    std::this_thread::sleep_for(std::chrono::milliseconds(800)); // the onboarding faded in again
    const Image edited = Grab(window, "2-edited");
    EXPECT_GT(Orangeness(edited, 40, 835), 100) << "the button is not orange where it was moved to";
    EXPECT_LT(Orangeness(edited, 40, 905), 50) << "the button is still where it was";

    // A slip: the fault is told, the window stays open on the scene it shows.
    const fs::path scene = pack / "scenes/main.yaml";
    const auto edit = [&](const std::string& from, const std::string& to) {
        std::string text = ReadText(scene);
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
        std::ofstream(scene) << text;
    };
    edit("cornerRadius: 15", "cornerRadios: 15");
    ASSERT_TRUE(WaitForEvent("reload", "did you mean 'cornerRadius'?")) << Out();
    EXPECT_FALSE(app->WaitFor(1)) << "the window closed";
    EXPECT_GT(Orangeness(Grab(window, "3-kept"), 40, 835), 100);

    // Mended, it loads again.
    edit("cornerRadios: 15", "cornerRadius: 15");
    ASSERT_TRUE(WaitFor([&] { return Events(Out(), "reload", "\"scene\":\"Main\"").size() == reloads + 1; }))
        << Out();
    Xdo("key --window " + window + " Escape");
    EXPECT_EQ(app->WaitFor(kEventSeconds), 0) << Err();
}

TEST(PreviewWithoutDisplay, SaysThereIsNoDisplayAndExitsWithOne) {

    const fs::path folder = fs::temp_directory_path() / ("zelvane-no-display-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ChildProcess app({ZELVANE_PROGRAM, "preview"},
                     Environment({{"ASAN_OPTIONS", kChildSanitizer}}, {"DISPLAY", "WAYLAND_DISPLAY"}),
                     folder / "out.txt", folder / "err.txt");
    EXPECT_EQ(app.WaitFor(60), 1);
    EXPECT_NE(ReadText(folder / "err.txt").find("zelvane preview: SDL: no display"), std::string::npos)
        << ReadText(folder / "err.txt");
    fs::remove_all(folder);
}

} // namespace
