#include "app/web/WebPage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/content/ContentPackLoader.h"
#include "app/output/DrawingSettings.h"
#include "platform/browser/Browser.h"
#include "platform/browser/web/PageBrowserBackend.h"
#include "platform/input/DeviceOrientationService.h"
#include "platform/input/web/ScreenOrientation.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/MediaException.h"
#include "platform/render/RenderService.h"
#include "platform/storage/Storage.h"
#include "platform/storage/web/PersistentFolder.h"

namespace Zelvane::App {

namespace {

// clang-format off
// The page keeps count of what was drawn, for itself and for tests of it.
EM_JS(void, ZelvaneFrameDrawn, (int screenWidth, int screenHeight, int width, int height), {
    const stats = Module.zelvaneStats || (Module.zelvaneStats = {frames: 0, firstFrame: 0});
    stats.frames += 1;
    stats.screen = [screenWidth, screenHeight];
    stats.canvas = [width, height];
    if (stats.frames === 1) {
        stats.firstFrame = performance.now();
        window.dispatchEvent(new CustomEvent('zelvane-first-frame', {detail: stats.firstFrame}));
    }
});
// clang-format on

AppOptions PageOptions(const WebPageSettings& settings) {
    AppOptions options;
    options.dataFolder = settings.dataFolder;
    if (settings.camera) options.cameraSource = "camera:0";
    options.camera.fieldOfView = settings.fieldOfView;
    // A page's frame never waits for a reply: it lands in the frame after it came.
    options.waitForReplies = false;
    return options;
}

} // namespace

WebPage::WebPage(const WebPageSettings& settings, std::ostream& timelineOut)
    : _pack(ContentPackLoader().Load(settings.content)),
      _timeline(std::make_unique<Timeline>(timelineOut, TimelineStyle{})),
      _session(std::make_unique<AppSession>(*_pack, *_timeline, PageOptions(settings))),
      _selector(settings.canvas), _canvas(settings.canvas), _fingers(_session->engine()) {
    Platform::Engine& engine = _session->engine();
    FollowScreen();
    auto& renderer = engine.GetService<Platform::Render::RenderService>();
    renderer.Configure(DrawingSettings(*_pack, static_cast<float>(settings.fieldOfView), _session->camera()),
                       AppShaders());
    renderer.UseContext(_canvas);
    renderer.Prepare();
    engine.GetService<Platform::Browser>().SetBackend(
        std::make_unique<Platform::PageBrowserBackend>(engine.log()));
    try {
        _sound = std::make_unique<Platform::WebAudioOutput>(engine.GetService<Platform::AudioMixer>());
    } catch (const Platform::MediaException& error) {
        engine.log().Warning(std::string("Playing without sound: ") + error.what());
    }
    // Fingers land at the start of a frame, where the scenario's hand lands too.
    _fingerHook = engine.AddFrameHook(Platform::FramePhase::EarlyUpdate, [this] { _fingers.Deliver(); });
    _written = engine.GetService<Platform::Storage>().fileWritten.Subscribe(
        [this](const std::string&) { _unsaved = true; });
    // The reference pictures' features were just cached in the data folder: keep them for the next visit.
    Platform::PersistentFolder::Persist();
    _session->Start(0);
}

WebPage::~WebPage() {
    Platform::Engine& engine = _session->engine();
    engine.GetService<Platform::Storage>().fileWritten.Unsubscribe(_written);
    engine.RemoveFrameHook(_fingerHook);
    // The renderer's objects live in the canvas's context: they go first.
    engine.GetService<Platform::Render::RenderService>().ReleaseContext();
}

void WebPage::FollowScreen() {
    // The screen is the canvas's place on the page in device pixels.
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(_selector.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    Platform::Screen& screen = _session->engine().screen();
    if (cssWidth > 0 && cssHeight > 0) {
        screen.width = static_cast<int>(std::lround(cssWidth * ratio));
        screen.height = static_cast<int>(std::lround(cssHeight * ratio));
    }
    _session->engine().GetService<Platform::DeviceOrientationService>().SetOrientation(
        Platform::ScreenOrientationNow());
}

void WebPage::RunFrame(double nowSeconds) {
    const double elapsed = _lastFrame < 0 ? 1.0 / 60 : nowSeconds - _lastFrame;
    _lastFrame = nowSeconds;
    FollowScreen();
    _session->Tick(static_cast<float>(std::clamp(elapsed, 0.0, kLongestFrameSeconds)));
    auto& renderer = _session->engine().GetService<Platform::Render::RenderService>();
    renderer.DrawFrame();
    // The canvas holds the frame at the size it was drawn (the app's render buffers): the page
    // stretches it over the screen, so nothing is scaled twice.
    const auto [width, height] = Platform::Render::FrameRenderer::RenderSize(_session->engine().screen());
    if (_canvas.size() != std::pair(width, height)) _canvas.Resize(width, height);
    renderer.PresentFrame(width, height);
    const Platform::Screen& screen = _session->engine().screen();
    ZelvaneFrameDrawn(screen.width, screen.height, width, height);
    ++_framesDrawn;
    if (_sound) _sound->Feed();
    if (_unsaved) {
        _unsaved = false;
        Platform::PersistentFolder::Persist();
    }
}

} // namespace Zelvane::App
