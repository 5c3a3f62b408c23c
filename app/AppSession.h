#pragma once
// One run of the app: the engine, the content pack, the scripted world around it
// (tracking, the user's hand, the embedded services), and the scenes registered
// by build index.

#include <memory>
#include <optional>
#include <string>

#include "app/ScriptedInput.h"
#include "app/content/ContentPack.h"
#include "app/services/EmbeddedServices.h"
#include "app/timeline/DeviceObserver.h"
#include "app/timeline/NetworkObserver.h"
#include "app/timeline/PagerObserver.h"
#include "app/timeline/SceneObserver.h"
#include "app/timeline/Timeline.h"
#include "app/timeline/UiObserver.h"
#include "platform/ar/ScriptedTrackingBackend.h"
#include "platform/core/Engine.h"

namespace Zelvane::App {

struct AppOptions {
    std::optional<std::string> dataFolder; // persistent data; a fresh temporary folder when absent
    std::optional<std::string> videoUrl;   // video store folder; the embedded service when absent
    std::optional<std::string> configUrl;  // configuration service; the embedded service when absent
    std::optional<std::string> configState; // configuration state; the build's default when absent
};

class AppSession {
public:
    AppSession(ContentPack& pack, Timeline& timeline, const AppOptions& options = {});
    ~AppSession();

    Platform::Engine& engine() { return _engine; }
    ContentPack& pack() { return _pack; }
    Platform::AR::ScriptedTrackingBackend& tracking() { return *_tracking; }
    Timeline& timeline() { return _timeline; }
    ScriptedInput& input() { return *_input; }
    EmbeddedServices& services() { return *_services; }

    void Start(int buildIndex);
    // One frame of the current frame time.
    void RunFrame();

    float frameTime = 0.016f;
    // The scenario's finger on the touch screen, while it is down.
    std::optional<int> fingerId;

    // How long one frame waits for replies in flight before running on regardless.
    static constexpr double kRequestWaitLimitSeconds = 35;

private:
    ContentPack& _pack;
    Timeline& _timeline;
    Platform::Engine _engine;
    std::unique_ptr<EmbeddedServices> _services;
    std::shared_ptr<Platform::AR::ScriptedTrackingBackend> _tracking;
    std::unique_ptr<ScriptedInput> _input;
    std::unique_ptr<SceneObserver> _sceneObserver;
    std::unique_ptr<UiObserver> _uiObserver;
    std::unique_ptr<DeviceObserver> _deviceObserver;
    std::unique_ptr<NetworkObserver> _networkObserver;
    std::unique_ptr<PagerObserver> _pagerObserver;
};

} // namespace Zelvane::App
