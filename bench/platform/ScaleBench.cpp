// How engine costs grow with what a scene or an event holds; each benchmark fits
// its growth (the "BigO" line of the report), which should be linear or flat:
//
//   TrackingEvent/N        one event adding N images, one removing them again
//   FrameOverInactive/N    a frame of a scene that also holds N inactive objects
//                          (the pages an onboarding pager is not showing)

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/ar/ScriptedTrackingBackend.h"
#include "platform/ar/TrackedImageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace {

using namespace Zelvane::Platform;

constexpr float kFrame = 0.016f;

void TrackingEvent(benchmark::State& state) {
    const int images = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < images; ++i) names.push_back("page-" + std::to_string(i));
    Engine engine;
    engine.log().setEchoToStderr(false);
    const auto backend = std::make_shared<AR::ScriptedTrackingBackend>();
    engine.scene()
        .CreateObject("AR Session Origin")
        .AddComponent<AR::TrackedImageManager>()
        .setBackend(backend);
    engine.Tick(kFrame);
    for (auto _ : state) {
        for (const std::string& name : names)
            backend->Queue({AR::TrackingObservation::Kind::Added, name, AR::TrackingState::Tracking, {}, {}});
        engine.Tick(kFrame);
        for (const std::string& name : names)
            backend->Queue({AR::TrackingObservation::Kind::Removed, name, AR::TrackingState::None, {}, {}});
        engine.Tick(kFrame);
    }
    state.SetComplexityN(images);
    state.SetItemsProcessed(state.iterations() * images);
}
BENCHMARK(TrackingEvent)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void FrameOverInactive(benchmark::State& state) {
    const int inactive = static_cast<int>(state.range(0));
    Engine engine;
    engine.log().setEchoToStderr(false);
    SceneObject& shown = engine.scene().CreateObject("Shown");
    for (int i = 0; i < 8; ++i) {
        SceneObject& page = engine.scene().CreateObject("Page " + std::to_string(i), &shown);
        page.AddComponent<UI::RectTransform>();
        page.AddComponent<UI::TextLabel>();
    }
    SceneObject& hidden = engine.scene().CreateObject("Hidden", nullptr, false);
    for (int i = 0; i < inactive; ++i) {
        SceneObject& page = engine.scene().CreateObject("Page " + std::to_string(i), &hidden);
        page.AddComponent<UI::RectTransform>();
        page.AddComponent<UI::Image>();
        page.AddComponent<UI::TextLabel>();
    }
    engine.Tick(kFrame);
    for (auto _ : state) engine.Tick(kFrame);
    state.SetComplexityN(inactive);
}
BENCHMARK(FrameOverInactive)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
