// The preview window's frame loop in steady state: the main scene with a page
// before the virtual camera, the onboarding done, the panel up, the fragments
// rotating (bench/main-scene-with-page.scn), a finger held on the view and moving
// every frame, drawn into a real window each frame.
//   BM_PreviewFrame  whole frames of the window (events, the app's frame, drawing,
//                    sound), paced at 60 per second: the frame rate reached, the
//                    milliseconds a frame works before its wait, heap allocations
//   BM_SceneFrame    the same app in the same state ticked without a window: the
//                    allocations the scene makes by itself, for comparison
// The window's own share is the difference; the goal is none.
//
// It needs a display: run it under `xvfb-run -a` where there is none.
//   preview_loop_bench                     the benchmarks
//   preview_loop_bench --alloc-sites [N]   where a window frame's allocations come from (N frames)

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <ostream>
#include <sstream>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "app/content/ContentPackLoader.h"
#include "app/preview/PreviewWindow.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/session/AppSession.h"
#include "platform/input/TouchService.h"
#include "platform/storage/TemporaryFolder.h"

namespace {

using namespace Zelvane;
using Bench::AllocationCounter;

constexpr int kWarmUpFrames = 600; // past the first fragment switch, 8 s in
constexpr float kSceneFrame = 1.0f / 60;

App::AppOptions Options(const std::string& data) {
    App::AppOptions options;
    options.dataFolder = data;
    options.observe = false; // the app alone, as the frame loop benchmark measures it
    options.waitForReplies = false;
    return options;
}

// The main scene with page 1 found and its panel up; each Frame() moves the finger a little.
class MainSceneWithPage {
public:
    MainSceneWithPage()
        : _pack(App::ContentPackLoader().Load(std::filesystem::path(ZELVANE_SOURCE_DIR) / "content/demo")),
          _timeline(_discarded, App::TimelineFormat::Text),
          _session(*_pack, _timeline, Options(_data.path())) {
        App::ScenarioParseState state;
        state.hasScene = [this](int index) { return _session.engine().HasScene(index); };
        App::ScenarioRunner::Run(App::ScenarioRunner::ParseFile(std::string(ZELVANE_SOURCE_DIR) +
                                                                    "/bench/main-scene-with-page.scn",
                                                                state),
                                 _session);
    }
    App::AppSession& session() { return _session; }
    // Where the finger is in this frame: a slow circle on the table above the panel.
    Platform::Vector2 FingerAt() {
        ++_step;
        return {540 + 120 * std::sin(_step * 0.05f), 1400 + 60 * std::cos(_step * 0.05f)};
    }

private:
    Platform::TemporaryFolder _data{"zelvane-preview-bench"};
    std::unique_ptr<App::ContentPack> _pack;
    std::ostream _discarded{nullptr};
    App::Timeline _timeline;
    App::AppSession _session;
    int _step = 0;
};

// The scene in a window, the finger being the mouse: its button held, moved every frame.
class PreviewedScene {
public:
    PreviewedScene() : _window(_scene.session(), Settings(), _messages) {
        Mouse(SDL_MOUSEBUTTONDOWN);
        for (int i = 0; i < kWarmUpFrames; ++i) Frame();
    }
    void Frame() {
        Mouse(SDL_MOUSEMOTION);
        _window.RunFrame();
    }
    const App::PreviewWindow& window() const { return _window; }
    App::AppSession& session() { return _scene.session(); }

private:
    static App::PreviewSettings Settings() {
        App::PreviewSettings settings;
        settings.scale = 0.5f;
        return settings;
    }
    // A mouse event at the finger's place, in the window's pixels, as the window system sends it.
    void Mouse(Uint32 type) {
        const Platform::Vector2 at = _scene.FingerAt();
        const int height = _window.window().size().second;
        const int x = static_cast<int>(at.x * _window.scale()),
                  y = height - static_cast<int>(at.y * _window.scale());
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = _window.window().windowId();
            event.motion.x = x, event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.windowID = _window.window().windowId();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = SDL_PRESSED;
            event.button.x = x, event.button.y = y;
        }
        SDL_PushEvent(&event);
    }

    MainSceneWithPage _scene;
    std::ostringstream _messages;
    App::PreviewWindow _window;
};

bool HaveDisplay(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    state.SkipWithError("no display: run it under `xvfb-run -a`");
    return false;
}

void BM_PreviewFrame(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    PreviewedScene scene;
    AllocationCounter::Reset();
    double working = 0;
    for (auto _ : state) {
        AllocationCounter::Open();
        scene.Frame();
        AllocationCounter::Close();
        working += scene.window().lastWorkSeconds();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCounter::Count()) / frames;
    state.counters["work_ms_per_frame"] = working / frames * 1000;
    state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PreviewFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

void BM_SceneFrame(benchmark::State& state) {
    MainSceneWithPage scene;
    auto& touches = scene.session().engine().GetService<Platform::TouchService>();
    const int finger = touches.TouchDown(scene.FingerAt());
    const auto frame = [&] {
        touches.TouchMove(finger, scene.FingerAt());
        scene.session().Tick(kSceneFrame);
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    AllocationCounter::Reset();
    for (auto _ : state) {
        AllocationCounter::Open();
        frame();
        AllocationCounter::Close();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCounter::Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--alloc-sites") == 0) {
        const int frames = argc >= 3 ? std::atoi(argv[2]) : 300;
        PreviewedScene scene;
        AllocationCounter::Reset();
        AllocationCounter::RecordSites(true);
        for (int i = 0; i < frames; ++i) {
            AllocationCounter::Open();
            scene.Frame();
            AllocationCounter::Close();
        }
        AllocationCounter::RecordSites(false);
        AllocationCounter::PrintSites(std::cout, "preview window", frames, 6);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
