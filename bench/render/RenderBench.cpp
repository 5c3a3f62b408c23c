// What seeing and hearing a run costs at the default render size, 540 × 960:
//   BM_RecordFirstLaunch   the demo's first launch (`zelvane demo --record`) recorded
//                          whole: frames per second, and how much faster than real time
//   BM_RenderFrame         one frame of the main scene (a page followed, fragments
//                          rotating, the panel up) drawn and read back, no encoding
//   BM_EncodeFrame         one drawn frame and its sound encoded into the MP4 file
// The goal: recording runs at least as fast as real time.

#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>

#include <benchmark/benchmark.h>

#include "app/cli/RunCommand.h"
#include "app/content/ContentPackLoader.h"
#include "app/session/AppSession.h"
#include "platform/core/Scene.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/Mp4Recorder.h"
#include "platform/render/RenderService.h"
#include "platform/storage/TemporaryFolder.h"

namespace {

using namespace Zelvane;

const std::filesystem::path kSource = ZELVANE_SOURCE_DIR;

void BM_RecordFirstLaunch(benchmark::State& state) {
    Platform::TemporaryFolder folder{"zelvane-render-bench"};
    const std::string film = (std::filesystem::path(folder.path()) / "demo.mp4").string();
    double appSeconds = 0, frames = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        const int code = App::RunCommand(
            {(kSource / "content/demo/scenarios/first-launch.scn").string(), "--record", film, "--json"}, out,
            err);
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
    state.counters["frames_per_second"] =
        benchmark::Counter(frames * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["times_real_time"] =
        benchmark::Counter(appSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordFirstLaunch)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The main scene after a page was found, its fragments cached and rotating, drawn each frame.
class DrawnMainScene {
public:
    DrawnMainScene()
        : _pack(App::ContentPackLoader().Load(kSource / "content/demo")), _timeline(_discarded, {}),
          _session(*_pack, _timeline, Options(_data.path())) {
        _session.Start(1); // the demo pack's main scene
        Platform::AR::TrackingObservation found;
        found.kind = Platform::AR::TrackingObservation::Kind::Added;
        found.name = "page-01-embankment";
        found.state = Platform::AR::TrackingState::Tracking;
        found.position = {0, 0, 0.5f};
        _session.tracking().Queue(found);
        for (int i = 0; i < 1000; ++i) _session.RunFrame(); // past the first fragment switch at 8 s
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
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeFrame(benchmark::State& state) {
    DrawnMainScene scene;
    const Platform::Render::Image frame = scene.renderer().RenderFrame();
    Platform::TemporaryFolder folder{"zelvane-render-bench"};
    Platform::Mp4Recorder recorder({(std::filesystem::path(folder.path()) / "frames.mp4").string(),
                                    frame.width, frame.height, 62.5, true});
    const std::vector<float> sound(768 * 2, 0.1f); // one 16 ms frame of sound
    double seconds = 0;
    for (auto _ : state) {
        recorder.AddPicture(frame.rgba.data(), seconds);
        recorder.AddSound(sound);
        seconds += 0.016;
    }
    recorder.Finish();
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EncodeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
