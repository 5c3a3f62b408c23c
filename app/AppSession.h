#pragma once
// One run of the app: the engine, the content pack, the scripted world around it
// (tracking), and the scenes registered by build index.

#include <memory>

#include "app/ScriptedInput.h"
#include "app/content/ContentPack.h"
#include "app/timeline/DeviceObserver.h"
#include "app/timeline/SceneObserver.h"
#include "app/timeline/UiObserver.h"
#include "app/timeline/Timeline.h"
#include "platform/ar/ScriptedTrackingBackend.h"
#include "platform/core/Engine.h"

namespace Zelvane::App {

class AppSession {
public:
    AppSession(ContentPack& pack, Timeline& timeline);

    Platform::Engine& engine() { return _engine; }
    ContentPack& pack() { return _pack; }
    Platform::AR::ScriptedTrackingBackend& tracking() { return *_tracking; }
    Timeline& timeline() { return _timeline; }
    ScriptedInput& input() { return *_input; }

    void Start(int buildIndex);
    // One frame of the current frame time.
    void RunFrame();

    float frameTime = 0.016f;

private:
    ContentPack& _pack;
    Timeline& _timeline;
    Platform::Engine _engine;
    std::shared_ptr<Platform::AR::ScriptedTrackingBackend> _tracking;
    std::unique_ptr<ScriptedInput> _input;
    std::unique_ptr<SceneObserver> _sceneObserver;
    std::unique_ptr<UiObserver> _uiObserver;
    std::unique_ptr<DeviceObserver> _deviceObserver;
};

} // namespace Zelvane::App
