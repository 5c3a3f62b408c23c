// `zelvane run --camera` and `zelvane track` on camera sources written by the test:
// a printed page that comes into view and leaves it, and sources that cannot be read.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <unistd.h>

#include "app/cli/ContentCheckCommand.h"
#include "app/cli/RunCommand.h"
#include "app/cli/TrackCommand.h"
#include "app/content/ContentPackLoader.h"
#include "app/content/PackCache.h"
#include "app/services/EmbeddedServices.h"
#include "platform/media/Mp4Recorder.h"

using namespace Zelvane::App;
using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Frames 0 to 11 show the page and 12 to 39 only the background, so frame 12 is the first one
// without it. The 30.0% share expected of the text summary is 12 of 40.
constexpr int kFramesInView = 12;
// The JSON summary pattern below spells this count out as 40, so the two have to change together.
constexpr int kFrames =
    40; // at 30 fps: the page is out of view for 0.93 s, longer than the 0.5 s removal time

// What a command called in this process returned and wrote: its exit code and the text of its two
// streams.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// The commands are called as plain functions with string streams for their output, so no program
// is started. The sources they read are written under `folder`, apart from a camera name and the
// demo pack.
class CameraRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        // Clearing the folder first removes what an earlier process with the same id may have
        // left.
        folder = fs::temp_directory_path() / ("zelvane-camera-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Boxes and rings of many colours: texture for the tracker to find nothing in.
    static cv::Mat Background(cv::Size size, std::uint64_t seed) {
        // Seeded, so that frames drawn with the same seed have the same background and differ only
        // in what is laid over it.
        cv::RNG rng(seed);
        cv::Mat frame(size, CV_8UC3, cv::Scalar(96, 104, 112));
        for (int i = 0; i < 80; ++i) {
            const cv::Point at(rng.uniform(0, size.width), rng.uniform(0, size.height));
            const cv::Scalar colour(rng.uniform(0, 255), rng.uniform(0, 255), rng.uniform(0, 255));
            // Odd rounds draw filled boxes, even rounds draw rings 1 to 3 pixels thick, as the
            // upper bound of `uniform` is excluded.
            if (i % 2)
                cv::rectangle(frame, at, at + cv::Point(rng.uniform(8, 60), rng.uniform(8, 60)), colour,
                              cv::FILLED);
            else
                cv::circle(frame, at, rng.uniform(5, 30), colour, rng.uniform(1, 4));
        }
        return frame;
    }

    // The demo pack's first page, held slightly tilted and drifting right, then gone.
    fs::path WritePageSequence() const {
        fs::path frames = folder / "frames";
        fs::create_directories(frames);
        const cv::Mat page =
            cv::imread(std::string(ZELVANE_SOURCE_DIR) + "/content/demo/images/embankment.png");
        // Clockwise from the top left. The transform pairs these with `seen` by index, so both
        // lists must keep the same order.
        const std::vector<cv::Point2f> pageCorners{
            {0, 0}, {float(page.cols), 0}, {float(page.cols), float(page.rows)}, {0, float(page.rows)}};
        for (int i = 0; i < kFrames; ++i) {
            cv::Mat frame = Background({640, 480}, 11);
            if (i < kFramesInView) {
                // Moves 3 pixels a frame: the left edge starts at 140 and is at 173 in frame 11,
                // the last with the page. `PageCorners` repeats these numbers as the expected
                // outline and has to follow a change here.
                const float x = 140.0f + 3 * i;
                const std::vector<cv::Point2f> seen{{x, 100}, {x + 380, 120}, {x + 370, 390}, {x + 8, 380}};
                // The transparent border leaves the pixels outside the page as they are, which
                // keeps the background. That needs `frame` to have the target size and the
                // picture's type already, or OpenCV would allocate a new image in its place.
                cv::warpPerspective(page, frame, cv::getPerspectiveTransform(pageCorners, seen), frame.size(),
                                    cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
            }
            // The numbers are not padded, so as text "frame-10" sorts before "frame-2". The tests
            // that compare frame i with its known outline rely on the folder being read in number
            // order.
            EXPECT_TRUE(cv::imwrite((frames / ("frame-" + std::to_string(i) + ".png")).string(), frame));
        }
        return frames;
    }

    fs::path WriteScenario(const std::string& text) const {
        fs::path path = folder / "camera.scn";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a command opens the path. A second call in the same test overwrites the first scenario.
        std::ofstream(path) << text;
        return path;
    }

    static Result Run(const std::vector<std::string>& arguments) {
        std::ostringstream out, err;
        const int code = RunCommand(arguments, out, err);
        return {code, out.str(), err.str()};
    }
    static Result Track(const std::vector<std::string>& arguments) {
        std::ostringstream out, err;
        const int code = TrackCommand(arguments, out, err);
        return {code, out.str(), err.str()};
    }

    fs::path folder;
};

// The app frame of each JSON timeline line whose event is `event`.
std::vector<long> FramesOf(const std::string& out, const std::string& event, const std::string& containing) {
    std::vector<long> frames;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Plain text search, not JSON parsing: the match depends on the timeline writing no space
        // after the colon.
        if (line.find("\"event\":\"" + event + "\"") == std::string::npos) continue;
        if (line.find(containing) == std::string::npos) continue;
        // The key with its quotes and colon is 8 characters long, so the number starts at `at +
        // 8`, and `stol` stops at the first character after its digits. A line without the key
        // gives -1 and is still counted.
        const auto at = line.find("\"frame\":");
        frames.push_back(at == std::string::npos ? -1 : std::stol(line.substr(at + 8)));
    }
    return frames;
}

TEST_F(CameraRunTest, ThePageSeenByTheCameraPlacesItsContentAndLeavingTheViewRemovesIt) {
    const fs::path frames = WritePageSequence();
    const fs::path data = folder / "data";
    // 50 app frames are more than the 40 camera frames, so the whole sequence is played, including
    // the stretch in which the image is dropped.
    const Result result = Run({WriteScenario("start 1\nframes 50\n").string(), "--camera", frames.string(),
                               "--json", "--data-dir", data.string()});
    ASSERT_EQ(result.code, 0) << result.err;

    // App frame k + 1 shows camera frame k.
    const auto opened = FramesOf(result.out, "scene", R"("scene":"Main")");
    ASSERT_EQ(opened.size(), 1u) << result.out;
    // Takes the first matching event and counts from the opening of the scene. With the scene
    // opened in app frame 1, an event in app frame 14 belongs to camera frame 14 - 1 - 1 = 12.
    const auto cameraFrame = [&](const std::vector<long>& frames) { return frames.at(0) - opened[0] - 1; };
    const std::string root = "TrackableImageRoot_page-01-embankment";
    const auto placed = FramesOf(result.out, "placed", root);
    const auto contentRemoved = FramesOf(result.out, "removed", root);
    const auto limited = FramesOf(result.out, "tracking",
                                  R"("list":"updated","image":"page-01-embankment","state":"Limited")");
    const auto dropped = FramesOf(result.out, "tracking", R"("list":"removed","image":"page-01-embankment")");
    // Exactly one placing and one removal: content that flickered off and on again while the page
    // was in view would give more. These checks also come before `cameraFrame`, whose `at(0)`
    // throws on an empty list.
    ASSERT_EQ(placed.size(), 1u) << result.out;
    ASSERT_EQ(contentRemoved.size(), 1u) << result.out;
    ASSERT_FALSE(limited.empty()) << result.out;
    ASSERT_EQ(dropped.size(), 1u) << result.out;
    // Recognised within three frames; the content goes when the page leaves the view (Limited)...
    EXPECT_LE(cameraFrame(placed), 2);
    EXPECT_EQ(cameraFrame(limited), kFramesInView);
    EXPECT_EQ(cameraFrame(contentRemoved), kFramesInView);
    // ...and the service lets the image go once it has been out of view for 0.5 s (15 camera frames).
    EXPECT_GE(cameraFrame(dropped), kFramesInView - 1 + 15);
    // The page was last seen in frame 11, so 11 + 15 = 26 is the earliest frame allowed. The upper
    // bound asks for the removal while the sequence is still running, not after its end.
    EXPECT_LT(cameraFrame(dropped), kFrames);
    // The other page was never shown, so placing its content would be a false recognition.
    EXPECT_TRUE(FramesOf(result.out, "placed", "page-02-bridge").empty());
    // The reference features were kept in the pack's own cache for the next start, not in the data folder.
    const auto cache = PackCacheFile(DefaultContentFolder(), "vision");
    ASSERT_TRUE(cache);
    EXPECT_TRUE(fs::is_regular_file(*cache)) << *cache;
    EXPECT_FALSE(fs::exists(data / "vision-features"));
}

TEST_F(CameraRunTest, ScriptedTrackLinesAreRejectedInACameraRun) {
    const fs::path frames = WritePageSequence();
    // The `track` line is the second of the scenario, which is the ":2:" expected in the message.
    // The exit code is 2, where a source that cannot be read gives 1.
    const fs::path scenario = WriteScenario("start 1\ntrack added page-01-embankment Tracking\nframes 2\n");
    const Result result = Run({scenario.string(), "--camera", frames.string()});
    EXPECT_EQ(result.code, 2);
    EXPECT_THAT(result.err, HasSubstr(scenario.string() + ":2:"));
    EXPECT_THAT(result.err, HasSubstr("--camera"));
}

struct BadSource {
    const char* what;
    // Takes the folder as an argument because the lambdas capture nothing. A device name needs no
    // file, so that case ignores it.
    std::function<std::string(const fs::path& folder)> make; // writes the source, returns its name
    const char* message;
    bool trackSkipsIt = false; // `track` warns and goes on; a camera run stops
};

TEST_F(CameraRunTest, ASourceThatCannotBeReadIsNamedAndExitsWith1) {
    const std::vector<BadSource> cases{
        {"missing camera device", [](const fs::path&) { return std::string("camera:97"); },
         "Camera device '/dev/video97' not found"},
        {"corrupt video file",
         [](const fs::path& folder) {
             std::ofstream(folder / "broken.avi") << "RIFF\x10\0\0\0AVI LIST this is no video at all";
             return (folder / "broken.avi").string();
         },
         "Cannot read video file"},
        {"image folder with an unreadable frame mid-way",
         [](const fs::path& folder) {
             // Two good frames come before the bad one, so opening the source works and the
             // failure comes while frames are being read.
             fs::create_directories(folder / "torn");
             cv::imwrite((folder / "torn" / "frame-0.png").string(), Background({640, 480}, 3));
             cv::imwrite((folder / "torn" / "frame-1.png").string(), Background({640, 480}, 4));
             std::ofstream(folder / "torn" / "frame-2.png") << "not a png";
             return (folder / "torn").string();
         },
         "Cannot read frame image", true},
    };
    const fs::path scenario = WriteScenario("start 1\nframes 5\n");
    for (const BadSource& source : cases) {
        SCOPED_TRACE(source.what);
        const std::string name = source.make(folder);
        const Result run = Run({scenario.string(), "--camera", name});
        EXPECT_EQ(run.code, 1);
        EXPECT_THAT(run.err, HasSubstr("zelvane run: "));
        EXPECT_THAT(run.err, HasSubstr(source.message));
        const Result track = Track({name});
        // For the torn folder `track` succeeds with a warning, while the camera run above has to
        // fail on the same source. In the other cases both commands exit with 1 under their own
        // name.
        EXPECT_EQ(track.code, source.trackSkipsIt ? 0 : 1);
        EXPECT_THAT(track.err, HasSubstr(source.trackSkipsIt ? "warning: " : "zelvane track: "));
        EXPECT_THAT(track.err, HasSubstr(source.message));
    }
}

// A printed target a pixel or two wide is a fault of the pack, named by file and field,
// wherever the pack is read: never an OpenCV assertion or an abort.
TEST_F(CameraRunTest, ATargetPictureTooSmallToTrackIsAPackFaultEverywhere) {
    // Works on a copy, because the loop overwrites one of the pack's pictures.
    const fs::path pack = folder / "pack";
    fs::copy(fs::path(ZELVANE_SOURCE_DIR) / "content/demo", pack, fs::copy_options::recursive);
    const fs::path scenario = WriteScenario("start 1\nframes 5\n");
    const fs::path frames = WritePageSequence();
    // All of these have a side under 64. 200x1 is wide enough but too low, and 63x300 is high
    // enough but one pixel too narrow, so checking one side alone would let a size through.
    for (const cv::Size size :
         {cv::Size(1, 1), cv::Size(1, 2), cv::Size(2, 1), cv::Size(200, 1), cv::Size(63, 300)}) {
        const std::string pixels = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(pixels);
        ASSERT_TRUE(cv::imwrite((pack / "images/tower.png").string(), Background(size, 5)));
        // The line number 18 and the index 3 are those of the tower's entry in the demo's
        // targets.yaml. Adding or moving entries above it there changes this text.
        const std::string fault = (pack / "targets.yaml").string() +
                                  ":18: field 'targets[3].image': 'images/tower.png' is " + pixels +
                                  " pixels, too small to track (a printed target needs 64 on each side)\n";
        std::ostringstream out, err;
        EXPECT_EQ(ContentCheckCommand({pack.string()}, out, err), 1);
        EXPECT_EQ(err.str(), fault);
        std::ostringstream json, jsonErr;
        // With `--json` the fault is looked for in the output stream, as a field and a message,
        // instead of in the error stream.
        EXPECT_EQ(ContentCheckCommand({pack.string(), "--json"}, json, jsonErr), 1);
        EXPECT_THAT(json.str(),
                    HasSubstr("\"field\":\"targets[3].image\",\"message\":\"'images/tower.png' is " + pixels +
                              " pixels, too small to track"));
        const Result run = Run({scenario.string(), "--content", pack.string(), "--camera", frames.string()});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, fault);
        const Result track = Track({frames.string(), "--content", pack.string()});
        EXPECT_EQ(track.code, 1);
        // Compares only the end, so `track` may write something before the fault, where the other
        // two commands must write the fault and nothing else.
        EXPECT_THAT(track.err, ::testing::EndsWith(fault));
        EXPECT_THAT(track.err, ::testing::Not(HasSubstr("OpenCV")));
    }
}

// The outline each frame shows, as written by WritePageSequence.
std::array<cv::Point2f, 4> PageCorners(int frame) {
    // The same numbers as in `WritePageSequence`, clockwise from the page's top left. They hold
    // for frames below `kFramesInView`; later ones show no page.
    const float x = 140.0f + 3 * frame;
    return {cv::Point2f{x, 100}, {x + 380, 120}, {x + 370, 390}, {x + 8, 380}};
}

TEST_F(CameraRunTest, TrackJsonGivesEachFrameThePagesOutlineThenASummary) {
    const Result result = Track({WritePageSequence().string(), "--json"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, ""); // not a terminal: no progress line

    // Group 1 is the state, groups 2 to 9 are x and y of the four corners, and group 10 is the
    // inlier count. The `re` delimiter is needed because the pattern itself contains a bracket
    // followed by a quote, which would end a plain raw string.
    const std::regex page(R"re(\{"name":"page-01-embankment","state":"(Tracking|Limited)","corners":\[)re"
                          R"re(\[([-\d.]+),([-\d.]+)\],\[([-\d.]+),([-\d.]+)\],\[([-\d.]+),([-\d.]+)\],)re"
                          R"re(\[([-\d.]+),([-\d.]+)\]\],"inliers":(\d+)\})re");
    std::istringstream lines(result.out);
    std::vector<std::string> frames;
    for (std::string line; std::getline(lines, line);) frames.push_back(line);
    // 40 frame lines and the summary make 41.
    ASSERT_EQ(frames.size(), std::size_t(kFrames + 1)) << result.out;
    for (int i = 0; i < kFrames; ++i) {
        SCOPED_TRACE(frames[i]);
        ASSERT_TRUE(std::regex_search(frames[i], std::regex("^\\{\"frame\":" + std::to_string(i) +
                                                            ",\"ms\":[\\d.]+,\"pictures\":\\[.*\\]\\}$")));
        std::smatch found;
        const bool listed = std::regex_search(frames[i], found, page);
        // For these frames just the shape of the line is checked, since the page may or may not
        // still be listed.
        if (i >= kFramesInView) continue; // held as Limited a while, then removed
        ASSERT_TRUE(listed);
        EXPECT_EQ(found[1], "Tracking");
        EXPECT_GT(std::stoi(found[10]), 15);
        const auto truth = PageCorners(i);
        // Corner c is in groups 2 + 2c and 3 + 2c, so the last one, c = 3, is in 8 and 9.
        for (int c = 0; c < 4; ++c) {
            const cv::Point2f corner(std::stof(found[2 + 2 * c]), std::stof(found[3 + 2 * c]));
            // 800 is the diagonal of a 640x480 frame, so a corner may be up to 8 pixels off.
            // Comparing by index also checks the order of the corners: a page found turned around
            // would fail.
            EXPECT_LT(cv::norm(corner - truth[c]), 0.01 * 800) << "corner " << c;
        }
    }
    // One recognition for the whole sequence means the page was found once and then followed, not
    // found anew. The pattern must match the whole line, so a summary with nothing skipped has no
    // "skipped" field.
    EXPECT_TRUE(std::regex_match(frames.back(),
                                 std::regex(R"(\{"summary":\{"frames":40,"detections":\d+,"recognitions":1,)"
                                            R"("mean_ms":[\d.]+,"p95_ms":[\d.]+\}\})")))
        << frames.back();

    // The text form has the corners too, and each picture's share of the frames.
    const Result text = Track({WritePageSequence().string()});
    ASSERT_EQ(text.code, 0) << text.err;
    // The first corner is drawn at (140, 100); the pattern accepts x from 130.0 to 149.9 and y
    // from 99.0 to 101.9.
    EXPECT_TRUE(
        std::regex_search(text.out, std::regex(R"(frame 0 0.000s detect: page-01-embankment Tracking )"
                                               R"(corners \(1[34]\d\.\d, (99|10[01])\.\d\) )")))
        << text.out;
    // 12 of 40 frames: those in which the page is held as Limited after leaving the view do not
    // count.
    EXPECT_THAT(text.out, HasSubstr("\n  page-01-embankment in view in 30.0% of frames\n"));
}

TEST_F(CameraRunTest, TrackSkipsUnreadableFolderFramesWithAWarningAndCountsThem) {
    const fs::path frames = folder / "frames";
    fs::create_directories(frames);
    for (int i : {0, 1, 4})
        cv::imwrite((frames / ("frame-" + std::to_string(i) + ".png")).string(), Background({640, 480}, 3));
    // Two kinds of unreadable file: this one holds text, the next is empty. Both must give the
    // same reason.
    std::ofstream(frames / "frame-2.png") << "not a png";
    { std::ofstream empty(frames / "frame-3.png"); }

    const Result text = Track({frames.string()});
    ASSERT_EQ(text.code, 0) << text.err;
    // The reason is the pack decoder's, so a frame file fails as a pack picture would.
    EXPECT_EQ(text.err,
              "warning: Cannot read frame image '" + (frames / "frame-2.png").string() +
                  "': not an image (unknown image type), skipped\nwarning: Cannot read frame image '" +
                  (frames / "frame-3.png").string() + "': not an image (unknown image type), skipped\n");
    // Five files at 30 fps: the last has index 4, and 4 / 30 is 0.133 s. Numbering only the
    // readable frames would make it frame 2.
    EXPECT_THAT(text.out, HasSubstr("frame 4 0.133s")); // the frame after keeps its number and time
    EXPECT_THAT(text.out, HasSubstr("frames 3, detections 3, recognitions 0"));
    EXPECT_THAT(text.out, HasSubstr("ms per frame, 2 unreadable frames skipped\n"));

    const Result json = Track({frames.string(), "--json"});
    ASSERT_EQ(json.code, 0) << json.err;
    EXPECT_TRUE(std::regex_search(json.out, std::regex(R"(\{"summary":\{"frames":3,.*,"skipped":2\}\}\n$)")))
        << json.out;
}

TEST_F(CameraRunTest, TrackFilmOptionsThatCannotWorkAreClearErrors) {
    const fs::path frames = WritePageSequence();
    // An ordinary file that the last case uses as if it were a folder, so that no film can be
    // created below it.
    std::ofstream(folder / "notes.txt") << "taken";
    const struct {
        std::vector<std::string> options;
        int code;
        std::string message;
    } cases[] = {
        {{"--film", (folder / "film.avi").string()}, 2, "--film: needs a file name ending in .mp4"},
        {{"--outline"}, 2, "--outline requires --film"},
        {{"--rotate", "45"}, 2, "--rotate: needs 0, 90, 180 or 270 (degrees clockwise), got '45'"},
        {{"--film", (folder / "notes.txt" / "film.mp4").string()},
         1,
         "zelvane track: Cannot write the file '" + (folder / "notes.txt" / "film.mp4").string() + "'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.front());
        // The source is a good one, so the option under test is the only reason to fail.
        std::vector<std::string> arguments{frames.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        ::testing::internal::CaptureStderr();
        const Result result = Track(arguments);
        // Captures what reaches the process's own stderr, past the `err` stream given to the
        // command. It has to be fetched in every round, because GoogleTest allows one capture at a
        // time.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), ""); // no library's own lines either
        EXPECT_EQ(result.code, c.code);
        EXPECT_THAT(result.err, HasSubstr(c.message));
        // One line break means a single message, with no usage text or second error after it.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

TEST_F(CameraRunTest, ANetworkStreamIsTrackedAsACameraIsAndOneThatIsNotThereIsNamed) {
    // The page in view, a second and a half of it, as a video file on a web server.
    constexpr int kStreamed = 45;
    const fs::path pack = folder / "served";
    fs::create_directories(pack / "videos");
    {
        // The recorder lives in a block of its own, so the film is finished and the recorder gone
        // before the server starts.
        Zelvane::Platform::Mp4Recorder video({(pack / "videos/page.mp4").string(), 640, 480, 30, false});
        const fs::path frames = WritePageSequence();
        // Cycles through the 12 frames with the page, so it never leaves the view. At frames 12,
        // 24 and 36 it jumps back from x = 173 to 140, and the single recognition expected below
        // means tracking has to survive that jump.
        for (int i = 0; i < kStreamed; ++i) {
            cv::Mat rgba;
            // OpenCV reads pictures as BGR, while the recorder is given RGBA here.
            cv::cvtColor(
                cv::imread((frames / ("frame-" + std::to_string(i % kFramesInView) + ".png")).string()), rgba,
                cv::COLOR_BGR2RGBA);
            video.AddPicture(rgba.data, i / 30.0);
        }
        video.Finish();
    }
    EmbeddedServices server(pack);
    const std::string address = server.VideoStoreUrl() + "page.mp4";
    const Result result = Track({address, "--json"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("\"recognitions\":1,"));
    // Read in real time, as it plays: every frame, none waiting for a detection.
    EXPECT_THAT(result.out, HasSubstr("{\"summary\":{\"frames\":" + std::to_string(kStreamed) + ","));

    // The same running server is asked for a file it does not have, so the failure is about the
    // stream and not about an unreachable host.
    const Result missing = Track({server.VideoStoreUrl() + "none.mp4"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_THAT(missing.err, HasSubstr("zelvane track: Cannot read stream '" + server.VideoStoreUrl() +
                                       "none.mp4': cannot open"));
}

} // namespace
