// The app's per-frame cost in its two busy states: the main scene with a picture
// tracked and followed (panel up, fragments rotating, orientation polled), and
// the onboarding pager held under a moving finger. Each benchmark reports the
// wall time of a frame (the world's scripted input is prepared outside the timed
// part) and the heap allocations made inside frames after warm-up.
//
//   frame_loop_bench                     the benchmarks
//   frame_loop_bench --alloc-sites [N]   where the frames' allocations come from (N frames)

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Scripts/CustomSlider.h"
#include "app/content/ContentPackLoader.h"
#include "app/session/AppSession.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/TouchService.h"
#include "platform/storage/Storage.h"
#include "platform/storage/TemporaryFolder.h"
#include "platform/ui/GroupFader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace {

using namespace Zelvane;
using Bench::AllocationCounter;

constexpr float kFrame = 0.016f;

// The app as `zelvane run` runs it (replies in flight land before the next frame),
// without the runner's timeline observers, which are no part of what a frame costs on a phone.
App::AppOptions MeasuredOptions(const std::string& dataFolder) {
    App::AppOptions options;
    options.dataFolder = dataFolder;
    options.waitForReplies = true;
    options.observe = false;
    return options;
}

// A scene in a busy steady state; Prepare() sets up the world's input for the
// next frame, Frame() runs it.
class SteadyScene {
public:
    virtual ~SteadyScene() = default;
    virtual void Prepare() = 0;
    virtual void Frame() = 0;
};

// The main scene found a page and is following it as the phone sways a little:
// a new pose every frame, as a camera reports it.
class FollowedPicture final : public SteadyScene {
public:
    explicit FollowedPicture(bool poseEveryFrame)
        : _pack(App::ContentPackLoader().Load(std::filesystem::path(ZELVANE_SOURCE_DIR) / "content/demo")),
          _discarded(nullptr), _timeline(_discarded, App::TimelineFormat::Text),
          _session(*_pack, _timeline, MeasuredOptions(_data.path())), _poseEveryFrame(poseEveryFrame) {
        _session.frameTime = kFrame;
        _session.Start(1); // the demo pack's main scene
        _session.RunFrame();
        Observe(Platform::AR::TrackingObservation::Kind::Added);
        // Long enough for the fragments to download and rotate twice (every 8 s).
        for (int i = 0; i < 1500; ++i) {
            Prepare();
            Frame();
        }
    }

    void Prepare() override {
        ++_step;
        if (_poseEveryFrame) Observe(Platform::AR::TrackingObservation::Kind::Updated);
    }
    void Frame() override { _session.RunFrame(); }

private:
    void Observe(Platform::AR::TrackingObservation::Kind kind) {
        Platform::AR::TrackingObservation observation;
        observation.kind = kind;
        observation.name = "page-01-embankment";
        observation.state = Platform::AR::TrackingState::Tracking;
        const float phase = static_cast<float>(_step) * 0.05f;
        observation.position = Platform::Vector3{0.01f * std::sin(phase), 0.005f * std::cos(phase), 0.5f};
        _session.tracking().Queue(std::move(observation));
    }

    Platform::TemporaryFolder _data{"zelvane-frame-bench"};
    std::unique_ptr<App::ContentPack> _pack;
    std::ostream _discarded; // the runner's timeline is not part of what is measured here
    App::Timeline _timeline;
    App::AppSession _session;
    bool _poseEveryFrame;
    long _step = 0;
};

// An onboarding pager of four pages and dots, as the main scene's chain has them,
// held by one finger sweeping back and forth across a page and a half.
class DraggedPager final : public SteadyScene {
public:
    DraggedPager() {
        _engine.log().setEchoToStderr(false);
        _engine.GetService<Platform::Storage>().setDataFolder(_data.path());
        Platform::SceneObject& canvas = _engine.scene().CreateObject("Canvas");
        FullScreen(canvas.AddComponent<Platform::UI::RectTransform>());
        Platform::SceneObject& object = _engine.scene().CreateObject("Onboarding Pager", &canvas, false);
        auto& rect = object.AddComponent<Platform::UI::RectTransform>();
        FullScreen(rect);
        auto& pager = object.AddComponent<Calendar::CustomSlider>();
        pager.hitTestObject = &rect;
        pager.canvasGroup = &object.AddComponent<Platform::UI::GroupFader>();
        for (int i = 0; i < 4; ++i) {
            auto& page = _engine.scene()
                             .CreateObject("Page " + std::to_string(i), &object)
                             .AddComponent<Platform::UI::RectTransform>();
            FullScreen(page);
            pager.pages.emplace_back(&page);
            pager.dots.emplace_back(&_engine.scene()
                                         .CreateObject("Dot " + std::to_string(i), &canvas)
                                         .AddComponent<Platform::UI::Toggle>());
        }
        pager.otherGroups.emplace_back(
            &_engine.scene().CreateObject("Backdrop", &canvas).AddComponent<Platform::UI::GroupFader>());
        pager.showOnStartup = true;
        object.SetActive(true);
        for (int i = 0; i < 120; ++i) _engine.Tick(kFrame); // shown and settled

        auto& touches = _engine.GetService<Platform::TouchService>();
        _finger = touches.TouchDown({900, 960});
        for (int i = 0; i < 600; ++i) {
            Prepare();
            Frame();
        }
    }

    void Prepare() override {
        // 9 px a frame, turning every 180 frames: slow enough never to flick.
        _x += (_step++ / 180) % 2 == 0 ? -9.0f : 9.0f;
        _engine.GetService<Platform::TouchService>().TouchMove(_finger, {_x, 960});
    }
    void Frame() override { _engine.Tick(kFrame); }

private:
    static void FullScreen(Platform::UI::RectTransform& rect) {
        rect.setAnchors({0, 0}, {1, 1});
        rect.setSizeDelta({0, 0});
    }

    Platform::TemporaryFolder _data{"zelvane-pager-bench"};
    Platform::Engine _engine;
    int _finger = 0;
    float _x = 900;
    long _step = 0;
};

void MeasureFrames(benchmark::State& state, SteadyScene& scene) {
    AllocationCounter::Reset();
    std::size_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        scene.Prepare();
        const auto begin = std::chrono::steady_clock::now();
        AllocationCounter::Open();
        scene.Frame();
        AllocationCounter::Close();
        const auto end = std::chrono::steady_clock::now();
        const double frameSeconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(frameSeconds);
        seconds += frameSeconds;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCounter::Count()) / static_cast<double>(frames);
    // The share of a 60 fps frame (16.7 ms) that the app's logic takes, in percent.
    state.counters["pct_of_60fps_frame"] = seconds / static_cast<double>(frames) * 60.0 * 100.0;
}

void MainSceneFollowingPicture(benchmark::State& state) {
    FollowedPicture scene(state.range(0) != 0);
    MeasureFrames(state, scene);
}
BENCHMARK(MainSceneFollowingPicture)
    ->ArgName("pose_every_frame")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5000);

void OnboardingPagerDragged(benchmark::State& state) {
    DraggedPager scene;
    MeasureFrames(state, scene);
}
BENCHMARK(OnboardingPagerDragged)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);

void PrintSites(const char* title, SteadyScene& scene, int frames) {
    AllocationCounter::Reset();
    AllocationCounter::RecordSites(true);
    for (int i = 0; i < frames; ++i) {
        scene.Prepare();
        AllocationCounter::Open();
        scene.Frame();
        AllocationCounter::Close();
    }
    AllocationCounter::RecordSites(false);
    AllocationCounter::PrintSites(std::cout, title, frames, 4);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--alloc-sites") == 0) {
        const int frames = argc >= 3 ? std::atoi(argv[2]) : 1000;
        {
            FollowedPicture scene(true);
            PrintSites("main scene, picture followed, a pose every frame", scene, frames);
        }
        {
            FollowedPicture scene(false);
            PrintSites("main scene, picture still", scene, frames);
        }
        {
            DraggedPager scene;
            PrintSites("onboarding pager dragged", scene, frames);
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
