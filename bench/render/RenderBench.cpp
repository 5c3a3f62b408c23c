// What seeing and hearing a run costs on this machine's renderer (llvmpipe here):
//   BM_RecordFirstLaunch/540   the demo's first launch (`zelvane demo --record`) recorded whole at the
//   BM_RecordFirstLaunch/1080  default 540x960, and at 1080x1920 (a screen twice the size), side by side
//                              with ffmpeg encoding the same frames and sound at the recorder's settings
//                              (libx264, veryfast, CRF 22, a key frame every 2 s, threads as x264 picks
//                              them; AAC at 128 kb/s), the film's frames and sound decoded to raw YUV 4:2:0
//                              and samples beforehand: seconds of each and their ratio. Choose the cores
//                              with `taskset -c`.
//   BM_RenderFrame             one frame of the main scene (the onboarding done, a page in view, fragments
//                              rotating, the panel up) drawn and read back as RGBA, as a snapshot takes it
//   BM_RecordFrame             the same frame drawn, read back as YUV and handed to the encoder with its
//                              sound: a recorded frame in steady state, with the heap allocations it makes
//                              on the drawing thread
//   BM_EncodeFrame             one picture and its sound encoded into the MP4 file
//   BM_CameraFrame             a camera run's frame: a new 1280x720 camera picture drawn under the screen
// The goals: recording on two cores within twice ffmpeg's time, 1.6 times faster on four cores than on
// one, 1080x1920 within 4.2 times 540x960, and no allocation per recorded frame.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../app/AllocationCounter.h"
#include "app/cli/RunCommand.h"
#include "app/content/ContentPackLoader.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/session/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/media/AudioSamples.h"
#include "platform/media/Mp4Recorder.h"
#include "platform/render/FrameReadback.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/HeadlessContext.h"
#include "platform/render/RenderService.h"
#include "platform/storage/TemporaryFolder.h"

extern char** environ;

namespace {

using namespace Zelvane;
using Bench::AllocationCounter;
using Clock = std::chrono::steady_clock;

const std::filesystem::path kSource = ZELVANE_SOURCE_DIR;
constexpr double kFirstLaunchFrameRate = 62.5; // the scenario's frame time, 16 ms

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs a command found on PATH; false when it cannot be started or fails.
bool RunProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_RecordFirstLaunch(benchmark::State& state) {
    const bool large = state.range(0) == 1080;
    Platform::TemporaryFolder folder{"zelvane-render-bench"};
    const std::filesystem::path scenario = std::filesystem::path(folder.path()) / "first-launch.scn";
    {
        std::ofstream out(scenario);
        if (large) out << "screen 2160 3840\n"; // the scene controller's half scale makes 1080x1920
        out << std::ifstream(kSource / "content/demo/scenarios/first-launch.scn").rdbuf();
    }
    const std::string film = (std::filesystem::path(folder.path()) / "first-launch.mp4").string();
    double recordSeconds = 0, appSeconds = 0, frames = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        const auto start = Clock::now();
        const int code = App::RunCommand({scenario.string(), "--record", film, "--json"}, out, err);
        recordSeconds = SecondsSince(start);
        if (code != 0) state.SkipWithError(("the run failed: " + err.str()).c_str());
        const std::string text = out.str();
        const auto summary = text.rfind("{\"summary\":");
        const auto read = [&](const std::string& name) {
            const auto at = text.find("\"" + name + "\":", summary);
            return std::stod(text.substr(at + name.size() + 3));
        };
        frames = read("frames");
        appSeconds = read("t");
    }
    state.counters["frames_per_second"] = frames / recordSeconds;
    state.counters["times_real_time"] = appSeconds / recordSeconds;
    state.counters["record_s"] = recordSeconds;

    // ffmpeg alone on the same frames and sound, from raw pictures and samples it need not decode or
    // convert: 1.4 GB of pictures at 540x960, 5.7 GB at 1080x1920, kept in memory (/dev/shm) where there is
    // room, else beside the film.
    const std::uintmax_t rawBytes =
        static_cast<std::uintmax_t>(frames) * (large ? 1080 * 1920 : 540 * 960) * 3 / 2;
    std::error_code noShm;
    const bool inMemory = std::filesystem::space("/dev/shm", noShm).available > rawBytes * 2 && !noShm;
    const std::filesystem::path rawFolder =
        inMemory ? std::filesystem::path("/dev/shm") : std::filesystem::path(folder.path());
    const std::string stem = "zelvane-render-bench-" + std::to_string(::getpid());
    const std::string raw = (rawFolder / (stem + ".yuv")).string();
    const std::string samples = (rawFolder / (stem + ".f32")).string();
    const std::string size = large ? "1080x1920" : "540x960";
    const std::string rate = std::to_string(Platform::AudioFormat::kSampleRate);
    const std::string channels = std::to_string(Platform::AudioFormat::kChannels);
    if (!RunProgram({"ffmpeg",   "-v",       "error",   "-i",  film,     "-map", "0:v",  "-f",
                     "rawvideo", "-pix_fmt", "yuv420p", "-y",  raw,      "-map", "0:a",  "-f",
                     "f32le",    "-ar",      rate,      "-ac", channels, "-y",   samples})) {
        state.SkipWithError("the ffmpeg command is missing or cannot decode the film");
        return;
    }
    const auto start = Clock::now();
    const bool encoded = RunProgram({"ffmpeg",
                                     "-v",
                                     "error",
                                     "-f",
                                     "rawvideo",
                                     "-pix_fmt",
                                     "yuv420p",
                                     "-s",
                                     size,
                                     "-r",
                                     std::to_string(kFirstLaunchFrameRate),
                                     "-i",
                                     raw,
                                     "-f",
                                     "f32le",
                                     "-ar",
                                     rate,
                                     "-ac",
                                     channels,
                                     "-i",
                                     samples,
                                     "-c:v",
                                     "libx264",
                                     "-preset",
                                     "veryfast",
                                     "-crf",
                                     "22",
                                     "-g",
                                     std::to_string(static_cast<int>(kFirstLaunchFrameRate * 2)),
                                     "-c:a",
                                     "aac",
                                     "-b:a",
                                     "128k",
                                     "-y",
                                     (std::filesystem::path(folder.path()) / "ffmpeg.mp4").string()});
    const double ffmpegSeconds = SecondsSince(start);
    std::filesystem::remove(raw);
    std::filesystem::remove(samples);
    if (!encoded) {
        state.SkipWithError("ffmpeg could not encode the frames");
        return;
    }
    state.counters["ffmpeg_s"] = ffmpegSeconds;
    state.counters["times_ffmpeg"] = recordSeconds / ffmpegSeconds;
}
BENCHMARK(BM_RecordFirstLaunch)
    ->ArgName("height_px")
    ->Arg(540)
    ->Arg(1080)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// The main scene as the first launch leaves it once a page is found (bench/main-scene-with-page.scn).
class DrawnMainScene {
public:
    DrawnMainScene()
        : _pack(App::ContentPackLoader().Load(kSource / "content/demo")), _timeline(_discarded, {}),
          _session(*_pack, _timeline, Options(_data.path())) {
        App::ScenarioParseState state;
        state.hasScene = [this](int index) { return _session.engine().HasScene(index); };
        App::ScenarioRunner::Run(
            App::ScenarioRunner::ParseFile((kSource / "bench/main-scene-with-page.scn").string(), state),
            _session);
    }
    App::AppSession& session() { return _session; }
    Platform::Render::RenderService& renderer() {
        return _session.engine().GetService<Platform::Render::RenderService>();
    }

private:
    static App::AppOptions Options(const std::string& data) {
        App::AppOptions options;
        options.dataFolder = data;
        options.observe = false;
        options.outputs.snapshotFolder = data + "/snapshots"; // sets the renderer up, draws nothing by itself
        return options;
    }
    Platform::TemporaryFolder _data{"zelvane-render-bench"};
    std::unique_ptr<App::ContentPack> _pack;
    std::ostream _discarded{nullptr};
    App::Timeline _timeline;
    App::AppSession _session;
};

void BM_RenderFrame(benchmark::State& state) {
    DrawnMainScene scene;
    for (auto _ : state) {
        scene.session().RunFrame();
        benchmark::DoNotOptimize(scene.renderer().RenderFrame());
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(scene.renderer().ContextDescription());
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

void BM_RecordFrame(benchmark::State& state) {
    DrawnMainScene scene;
    Platform::TemporaryFolder folder{"zelvane-render-bench"};
    const auto [width, height] =
        Platform::Render::FrameRenderer::RenderSize(scene.session().engine().screen());
    Platform::Mp4Recorder recorder(
        {(std::filesystem::path(folder.path()) / "frames.mp4").string(), width, height, 62.5, true});
    const std::vector<float> sound(768 * Platform::AudioFormat::kChannels, 0.1f); // one 16 ms frame of sound
    double seconds = 0;
    const auto record = [&] {
        scene.session().RunFrame();
        if (const auto* read = scene.renderer().DrawAndRead(seconds))
            recorder.AddPicture(read->picture, read->stamp);
        recorder.AddSound(sound);
        seconds += 0.016;
    };
    for (int i = 0; i < 60; ++i) record(); // buffers and encoder warmed up
    AllocationCounter::Reset();
    for (auto _ : state) {
        AllocationCounter::Open();
        record();
        AllocationCounter::Close();
    }
    while (const auto* read = scene.renderer().DrainPictures())
        recorder.AddPicture(read->picture, read->stamp);
    recorder.Finish();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCounter::Count()) / frames;
}
BENCHMARK(BM_RecordFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

void BM_EncodeFrame(benchmark::State& state) {
    DrawnMainScene scene;
    const Platform::Render::Image frame = scene.renderer().RenderFrame();
    Platform::TemporaryFolder folder{"zelvane-render-bench"};
    Platform::Mp4Recorder recorder({(std::filesystem::path(folder.path()) / "frames.mp4").string(),
                                    frame.width, frame.height, 62.5, true});
    const std::vector<float> sound(768 * Platform::AudioFormat::kChannels, 0.1f);
    double seconds = 0;
    for (auto _ : state) {
        recorder.AddPicture(frame.rgba.data(), seconds);
        recorder.AddSound(sound);
        seconds += 0.016;
    }
    recorder.Finish(); // the encoder thread's backlog belongs to the frames measured
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EncodeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CameraFrame(benchmark::State& state) {
    constexpr int kWidth = 1280, kHeight = 720;
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (std::size_t i = 0; i < bgr.size(); ++i) bgr[i] = static_cast<std::uint8_t>(i * 7 / 5);
    Platform::Render::CameraFrame camera{
        {kWidth, kHeight, kWidth * 3, Platform::Render::PixelRows::Layout::Bgr, bgr.data()}, 0};
    Platform::Engine engine;
    engine.log().setEchoToStderr(false);
    engine.screen().width = 540;
    engine.screen().height = 960;
    Platform::Render::HeadlessContext context;
    Platform::Render::RenderSettings settings;
    settings.cameraFrame = [&camera] { return &camera; };
    Platform::Render::FrameRenderer renderer(engine, context, settings, {});
    for (auto _ : state) {
        ++camera.serial; // a new picture every frame, as a camera at the app's rate gives
        renderer.Draw();
        glFinish();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CameraFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
