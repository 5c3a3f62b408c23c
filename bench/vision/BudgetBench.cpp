// What recognition costs against a phone's budget, with packs of real photos (8, 100
// and 1,000 pages of 640 px, made from the opencv-doc package's photos): memory per
// page, the start-up of a 1,000-page pack from its cache (`zelvane track` of one
// frame), the cache on disk, `zelvane content check` cold and warm, and the cost of a
// frame at 640x480 and 1280x720 while a page is followed. The caches live in the
// benchmark's own folder (ZELVANE_CACHE_DIR), never in the user's.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <benchmark/benchmark.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "PhotoPack.h"
#include "SyntheticScene.h"
#include "app/cli/ContentCheckCommand.h"
#include "app/cli/TrackCommand.h"
#include "app/content/ContentPackLoader.h"
#include "app/content/PackCache.h"
#include "app/session/AppSession.h"
#include "platform/vision/ImageTracker.h"

namespace {

using namespace Zelvane;
using Platform::Vision::ImageTracker;
using Platform::Vision::TrackerSettings;
namespace fs = std::filesystem;

const fs::path kData = ZELVANE_BENCH_DATA_DIR "/photos";
const int kOneCore = (cv::setNumThreads(1), 0);
constexpr int kShownPage = 17;
constexpr double kFps = 30;

fs::path Pack(int pages) { return Bench::PhotoPack(kData / ("pack-" + std::to_string(pages)), pages); }

std::uintmax_t FolderBytes(const fs::path& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) bytes += entry.file_size();
    return bytes;
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

void ForgetCaches(const fs::path& pack) {
    for (const char* kind : {"vision", "ratings"})
        if (const auto file = App::PackCacheFile(pack, kind)) fs::remove(*file);
}

// Frames of the shown page gliding and turning across a cluttered table, at `size`.
const std::vector<cv::Mat>& Frames(cv::Size size) {
    static std::map<int, std::vector<cv::Mat>> made;
    auto& frames = made[size.width];
    if (!frames.empty()) return frames;
    const cv::Mat page = cv::imread((Pack(1000) / "images/page-0018.jpg").string());
    const Platform::Vision::Testing::SyntheticScene scene(size);
    for (int i = 0; i < 90; ++i) {
        cv::Mat frame = scene.Background(21);
        scene.Draw(frame, page, 0.3,
                   {.scale = 0.5, .roll = 0.4 * i, .tiltY = 12 + 0.2 * i, .centre = {0.42 + 0.002 * i, 0.5}},
                   i);
        Platform::Vision::Testing::SyntheticScene::Degrade(frame, {.noiseSigma = 2}, i);
        frames.push_back(frame);
    }
    return frames;
}

// The frames as a folder `zelvane track` reads, so the old build can be timed on the same ones.
fs::path FrameFolder(cv::Size size, int count) {
    const fs::path folder = kData / ("frames-" + std::to_string(size.width) + "-" + std::to_string(count));
    if (fs::exists(folder / ("frame-" + std::to_string(count) + ".png"))) return folder;
    fs::create_directories(folder);
    const auto& frames = Frames(size);
    for (int i = 0; i < count; ++i)
        cv::imwrite((folder / ("frame-" + std::to_string(i + 1) + ".png")).string(), frames[std::size_t(i)]);
    return folder;
}

std::shared_ptr<Platform::Vision::ReferenceLibrary> Library(int pages) {
    const auto pack = App::ContentPackLoader().Load(Pack(pages));
    return App::LoadReferencePictures(*pack, [](const std::string&) {});
}

// Resident memory a loaded 1,000-page library adds once it has searched frames for a
// page, and what it holds (features, index, alignment images), per page.
void MemoryPerPage(benchmark::State& state) {
    Library(1000); // the cache file written, outside the measure
    const auto& frames = Frames({640, 480});
    for (auto _ : state) {
        const long before = ResidentBytes();
        const auto library = Library(1000);
        TrackerSettings settings;
        settings.follow = false;
        ImageTracker tracker(library, Platform::Vision::CameraIntrinsics::FromFieldOfView({640, 480}, 60),
                             settings);
        for (int i = 0; i < 30; ++i) tracker.Process(frames[std::size_t(i)], i / kFps);
        const double pages = double(library->pictures().size());
        state.counters["rss_KB"] = double(ResidentBytes() - before) / 1024 / pages;
        state.counters["held_KB"] = double(library->MemoryBytes()) / 1024 / pages;
        state.counters["found"] = !tracker.pictures().empty() && tracker.pictures()[0].name == "page-0018";
    }
}

// `zelvane track` of one frame with the 1,000-page pack, its cache warm, no --data-dir.
void StartUp(benchmark::State& state) {
    const fs::path pack = Pack(int(state.range(0)));
    const std::vector<std::string> arguments{FrameFolder({640, 480}, 1).string(), "--content", pack.string(),
                                             "--json"};
    std::ostringstream out, err;
    App::TrackCommand(arguments, out, err); // the cache made
    for (auto _ : state) {
        std::ostringstream quiet, warnings;
        if (App::TrackCommand(arguments, quiet, warnings) != 0) state.SkipWithError(warnings.str().c_str());
    }
    // A second start builds nothing: every page's features come from the pack's cache.
    const auto library = Library(int(state.range(0)));
    state.counters["rebuilt"] = double(std::count_if(library->pictures().begin(), library->pictures().end(),
                                                     [](const auto& picture) { return !picture.fromCache; }));
    state.counters["cache_MB"] = double(fs::file_size(*App::PackCacheFile(pack, "vision"))) / (1 << 20);
    state.counters["pictures_MB"] = double(FolderBytes(pack / "images")) / (1 << 20);
}

// `zelvane content check` of a pack: cold (no cache: features, index, ratings made) or warm.
void ContentCheck(benchmark::State& state, bool cold) {
    const fs::path pack = Pack(int(state.range(0)));
    std::ostringstream out, err;
    if (!cold) App::ContentCheckCommand({pack.string()}, out, err);
    double seconds = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            ForgetCaches(pack);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        std::ostringstream quiet, warnings;
        if (App::ContentCheckCommand({pack.string()}, quiet, warnings) != 0)
            state.SkipWithError(warnings.str().c_str());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms_per_page"] = 1000 * seconds / double(state.iterations()) / double(state.range(0));
}
void ContentCheckCold(benchmark::State& state) { ContentCheck(state, true); }
void ContentCheckWarm(benchmark::State& state) { ContentCheck(state, false); }

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(values.size() * share))];
}

// Frames of the page held and moving, at the width given, the 1,000-page library:
// following alone (detections pushed away), or as a file source runs (a detection
// every tenth frame, on the frame thread). Time is per frame; p95 as a counter.
void Frame(benchmark::State& state, bool detections) {
    const cv::Size size = state.range(0) == 640 ? cv::Size(640, 480) : cv::Size(1280, 720);
    const auto& frames = Frames(size);
    const auto library = Library(1000);
    TrackerSettings settings;
    if (!detections) settings.detectionInterval = 1 << 30;
    const auto intrinsics = Platform::Vision::CameraIntrinsics::FromFieldOfView(size, 60);
    auto tracker = std::make_unique<ImageTracker>(library, intrinsics, settings);
    tracker->Process(frames[0], 0);
    std::size_t i = 1;
    long frame = 0, shown = 0;
    std::vector<double> costs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tracker->Process(frames[i], double(++frame) / kFps);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        costs.push_back(seconds * 1000);
        shown += !tracker->pictures().empty() && tracker->pictures()[0].inView;
        if (++i == frames.size()) {
            state.PauseTiming();
            tracker = std::make_unique<ImageTracker>(library, intrinsics, settings);
            tracker->Process(frames[0], 0);
            i = 1;
            state.ResumeTiming();
        }
    }
    state.counters["p95_ms"] = Percentile(costs, 0.95);
    state.counters["shown"] = double(shown) / std::max(1L, frame);
}
void Following(benchmark::State& state) { Frame(state, false); }
void InStep(benchmark::State& state) { Frame(state, true); }

const int kSetUp = [] {
    // Hermetic: the benchmark's caches in its own folder.
    setenv("ZELVANE_CACHE_DIR", (kData / "cache").c_str(), 1);
    if (Bench::PhotoFolder().empty()) return 0;
    for (int pages : {8, 100, 1000}) Pack(pages);
    for (const cv::Size size : {cv::Size(640, 480), cv::Size(1280, 720)}) FrameFolder(size, 90);
    return 0;
}();

void Register() {
    if (Bench::PhotoFolder().empty()) {
        std::fprintf(stderr, "vision_budget_bench: install opencv-doc (scripts/setup) for its photos\n");
        return;
    }
    benchmark::RegisterBenchmark("MemoryPerPage", MemoryPerPage)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StartUp", StartUp)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ContentCheckCold", ContentCheckCold)
        ->Arg(8)
        ->Arg(100)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ContentCheckWarm", ContentCheckWarm)
        ->Arg(8)
        ->Arg(100)
        ->Arg(1000)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    for (auto* bench : {benchmark::RegisterBenchmark("Following", Following),
                        benchmark::RegisterBenchmark("InStep", InStep)})
        bench->Arg(640)->Arg(1280)->Iterations(360)->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
