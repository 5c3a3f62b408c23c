// The page's program: the page's script (page.js) calls these once the runtime
// is up: the data folder is mounted, then either the app starts live (after the
// user's tap) or a scenario of the pack runs and prints its timeline.

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/timeline/Snapshot.h"
#include "app/timeline/TextEscapes.h"
#include "app/web/PageScenario.h"
#include "app/web/WebPage.h"
#include "platform/render/Image.h"
#include "platform/render/RenderService.h"
#include "platform/storage/web/PersistentFolder.h"

namespace {

using Zelvane::App::PageFingers;
using Zelvane::App::PageScenario;
using Zelvane::App::WebPage;

std::unique_ptr<WebPage> page;
std::unique_ptr<PageScenario> scenario;

// clang-format off
EM_JS(void, ZelvaneTellPage, (const char* event, const char* text, int status), {
    window.dispatchEvent(new CustomEvent(UTF8ToString(event), {detail: {text: UTF8ToString(text), status}}));
});
// clang-format on

void PageFrame() {
    try {
        page->RunFrame(emscripten_get_now() / 1000.0);
    } catch (const std::exception& error) {
        emscripten_cancel_main_loop();
        ZelvaneTellPage("zelvane-failed", error.what(), 1);
    }
}

void ScenarioFrame() {
    if (scenario->RunSlice(emscripten_get_now() / 1000.0)) return;
    emscripten_cancel_main_loop();
    std::cout.flush();
    const auto& result = *scenario->result();
    // As `zelvane run` says it on its error stream.
    if (!result.message.empty()) std::cerr << result.message << "\n";
    ZelvaneTellPage("zelvane-scenario-done", result.message.c_str(), result.status);
}

} // namespace

extern "C" {

// Mounts the data folder; the page hears zelvane-data-ready (detail.text: the problem, if any).
EMSCRIPTEN_KEEPALIVE void ZelvaneMountData() {
    Zelvane::Platform::PersistentFolder::Mount("/data", [](const std::string& problem) {
        ZelvaneTellPage("zelvane-data-ready", problem.c_str(), problem.empty() ? 0 : 1);
    });
}

// Starts the app live on the canvas; the page hears zelvane-failed when it cannot.
EMSCRIPTEN_KEEPALIVE void ZelvaneStartApp(int camera) {
    // The pack's caches (the pictures' features) beside the data, so they too outlast the page.
    setenv("ZELVANE_CACHE_DIR", "/data/cache", 0);
    Zelvane::App::WebPageSettings settings;
    settings.camera = camera != 0;
    try {
        page = std::make_unique<WebPage>(settings, std::cout);
    } catch (const std::exception& error) {
        ZelvaneTellPage("zelvane-failed", error.what(), 1);
        return;
    }
    emscripten_set_main_loop(PageFrame, 0, false);
}

// A finger on the canvas: 0 down, 1 moved, 2 up; `x`, `y` in the screen's pixels from its top-left.
EMSCRIPTEN_KEEPALIVE void ZelvanePointer(int kind, int pointer, double x, double y) {
    if (!page) return;
    const float height = static_cast<float>(page->session().engine().screen().height);
    page->fingers().Add(static_cast<PageFingers::Kind>(kind), pointer,
                        {static_cast<float>(x), height - static_cast<float>(y)});
}

// What the screen shows now, as a scenario's `snapshot` lists it, as JSON for the page's tests:
// [{"path":…,"x":…,"y":…,"width":…,"height":…,"alpha":…,"text":…},…] in screen pixels, origin
// bottom-left. The caller frees it.
EMSCRIPTEN_KEEPALIVE char* ZelvaneSnapshot() {
    std::string json = "[";
    if (page) {
        for (const auto& line : Zelvane::App::TakeSnapshot(page->session().engine().scene())) {
            if (json.size() > 1) json += ",";
            json += "{\"path\":" + Zelvane::App::JsonQuote(line.path) + ",\"x\":" + std::to_string(line.x) +
                    ",\"y\":" + std::to_string(line.y) + ",\"width\":" + std::to_string(line.width) +
                    ",\"height\":" + std::to_string(line.height) +
                    ",\"alpha\":" + std::to_string(line.alpha) +
                    ",\"text\":" + Zelvane::App::JsonQuote(line.text) + "}";
        }
    }
    json += "]";
    char* copy = static_cast<char*>(std::malloc(json.size() + 1));
    std::memcpy(copy, json.c_str(), json.size() + 1);
    return copy;
}

// Writes the frame drawn last, as the canvas shows it, to `path` (PNG) in the page's file system;
// 0 when it could not. For the page's tests, which read it once at their end.
EMSCRIPTEN_KEEPALIVE int ZelvaneWriteFrame(const char* path) {
    if (!page) return 0;
    try {
        auto& renderer = page->session().engine().GetService<Zelvane::Platform::Render::RenderService>();
        Zelvane::Platform::Render::SavePng(renderer.ReadFrame(), path);
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "zelvane: " << error.what() << "\n";
        return 0;
    }
}

// Runs the pack's scenario `name` and prints its timeline; the page hears zelvane-scenario-done.
// With a `snapshots` folder (not empty), `snapshot NAME` lines write NAME.png there too.
EMSCRIPTEN_KEEPALIVE void ZelvaneRunScenario(const char* name, const char* snapshots) {
    std::optional<std::string> folder;
    if (snapshots[0]) folder = snapshots;
    try {
        scenario =
            std::make_unique<PageScenario>(std::string("/content/scenarios/") + name, std::cout, folder);
    } catch (const std::exception& error) {
        ZelvaneTellPage("zelvane-scenario-done", error.what(), 1);
        return;
    }
    emscripten_set_main_loop(ScenarioFrame, 0, false);
}

} // extern "C"

int main() { return 0; }
