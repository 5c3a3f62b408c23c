// `zelvane run`, `zelvane demo` and `zelvane track` stopped from a terminal (Ctrl-C, a
// kill): each ends between two frames with its film complete up to there, its
// temporary data folder gone, and one line saying so.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/media/MediaException.h"
#include "platform/media/VideoDecoder.h"
#include "support/RenderTesting.h"
#include "window/ChildProcess.h"

using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using WindowTesting::ChildProcess;
using WindowTesting::ReadText;

namespace {

namespace fs = std::filesystem;

constexpr double kSeconds = 120; // the most any step may take on a loaded machine
// What the sanitizer build's child may keep at exit (its libraries' own memory); address errors still stop
// it.
constexpr const char* kChildSanitizer = "detect_leaks=0";

struct Stopped {
    int code;
    std::string out, err;
};

struct InterruptTest : ::testing::Test {
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zelvane-interrupt-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "tmp");
        fs::create_directories(folder / "film");
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs zelvane with `arguments` (its temporary folders under folder/tmp), waits until `started`
    // holds, sends `signal` and waits for the end.
    Stopped Interrupt(std::vector<std::string> arguments, const std::function<bool()>& started, int signal) {
        arguments.insert(arguments.begin(), ZELVANE_PROGRAM);
        ChildProcess program(arguments,
                             WindowTesting::Environment(
                                 {{"TMPDIR", (folder / "tmp").string()}, {"ASAN_OPTIONS", kChildSanitizer}}),
                             folder / "out.txt", folder / "err.txt");
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kSeconds);
        while (!started() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(started()) << "the program did not get going";
        ::kill(program.pid(), signal);
        const std::optional<int> code = program.WaitFor(kSeconds);
        EXPECT_TRUE(code.has_value()) << "still running";
        return {code.value_or(-1), ReadText(folder / "out.txt"), ReadText(folder / "err.txt")};
    }

    // Something of the run is in `where` (its data folder, a film being written).
    static bool Holds(const fs::path& where) { return fs::exists(where) && !fs::is_empty(where); }

    static std::vector<std::string> Names(const fs::path& where) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(where)) names.push_back(entry.path().filename());
        return names;
    }

    // The film decodes to its last picture.
    static void ExpectPlayable(const fs::path& film) {
        try {
            Zelvane::Platform::VideoDecoder decoder(film.string());
            EXPECT_GT(decoder.length(), 0);
            decoder.FrameAt(decoder.length(), false);
        } catch (const Zelvane::Platform::MediaException& error) {
            ADD_FAILURE() << error.what();
        }
    }

    fs::path folder;
};

struct Recorded {
    const char* what;
    std::vector<std::string> arguments;
    int signal;
    const char* line; // the one line on stderr, a regular expression
};

struct RecordedRuns : InterruptTest, ::testing::WithParamInterface<Recorded> {};

TEST_P(RecordedRuns, StopWithTheFilmCompleteAndTheTemporaryDataFolderGone) {
    ZELVANE_SKIP_WITHOUT_RENDERING();
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments)
        if (argument == "FILM") argument = (folder / "film" / "run.mp4").string();
    // Once the film is being written, its first frame has been drawn.
    const Stopped stopped = Interrupt(
        arguments, [this] { return Holds(folder / "film"); }, GetParam().signal);

    EXPECT_EQ(stopped.code, 128 + GetParam().signal);
    EXPECT_THAT(stopped.err, MatchesRegex(GetParam().line)) << stopped.err;
    EXPECT_THAT(stopped.out, ::testing::HasSubstr("summary: ")) << stopped.out;
    EXPECT_THAT(Names(folder / "tmp"), IsEmpty());                          // the run's data folder is gone
    EXPECT_THAT(Names(folder / "film"), ::testing::ElementsAre("run.mp4")); // nothing partial left beside it
    ExpectPlayable(folder / "film" / "run.mp4");
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordedRuns,
    ::testing::Values(Recorded{"RunBySigint",
                               {"run", ZELVANE_SOURCE_DIR "/tests/fixtures/cli/long.scn", "--record", "FILM"},
                               SIGINT,
                               "zelvane run: SIGINT: stopped after frame [0-9]+, .*/film/run.mp4 complete up "
                               "to it\n"},
                      Recorded{"DemoBySigterm",
                               {"demo", "--record", "FILM", "-q"},
                               SIGTERM,
                               "zelvane demo: SIGTERM: stopped after frame [0-9]+, .*/film/run.mp4 complete "
                               "up to it\n"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(InterruptTest, ARunWithoutOutputsStopsAtOnceAndRemovesItsDataFolder) {
    // The data folder is made before the first frame: the signal may come before any frame ran.
    const Stopped stopped = Interrupt(
        {"run", ZELVANE_SOURCE_DIR "/tests/fixtures/cli/long.scn", "-q"},
        [this] { return Holds(folder / "tmp"); }, SIGTERM);
    EXPECT_EQ(stopped.code, 143);
    EXPECT_THAT(stopped.err, MatchesRegex("zelvane run: SIGTERM: stopped after frame [0-9]+\n"));
    EXPECT_THAT(Names(folder / "tmp"), IsEmpty());
}

TEST_F(InterruptTest, TrackingStopsWithItsFilmCompleteAndItsDataFolderGone) {
    ZELVANE_SKIP_WITHOUT_RENDERING();
    // A long folder of frames: the same page, again and again.
    const fs::path frames = folder / "frames";
    fs::create_directories(frames);
    for (int i = 1; i <= 3000; ++i)
        fs::create_symlink(fs::path(ZELVANE_SOURCE_DIR) / "content/demo/images/bridge.png",
                           frames / ("frame-" + std::to_string(i) + ".png"));
    const fs::path film = folder / "film" / "run.mp4";
    const Stopped stopped = Interrupt(
        {"track", frames.string(), "--film", film.string()}, [this] { return Holds(folder / "film"); },
        SIGINT);
    EXPECT_EQ(stopped.code, 130);
    EXPECT_THAT(
        stopped.err,
        MatchesRegex("zelvane track: SIGINT: stopped after frame [0-9]+, .*/film/run.mp4 complete up to "
                     "it\n"));
    EXPECT_THAT(Names(folder / "tmp"), IsEmpty()); // the film's data folder is gone
    EXPECT_THAT(Names(folder / "film"), ::testing::ElementsAre("run.mp4"));
    ExpectPlayable(film);
}

} // namespace
