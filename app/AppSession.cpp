#include "app/AppSession.h"

#include "app/scenes/MainScene.h"

namespace Zelvane::App {

AppSession::AppSession(ContentPack& pack, Timeline& timeline)
    : _pack(pack), _timeline(timeline), _tracking(std::make_shared<Platform::AR::ScriptedTrackingBackend>()) {
    _engine.log().setEchoToStderr(false);
    _input = std::make_unique<ScriptedInput>(_engine);
    _sceneObserver = std::make_unique<SceneObserver>(_engine, _timeline);
    _uiObserver = std::make_unique<UiObserver>(_engine, _timeline);
    _deviceObserver = std::make_unique<DeviceObserver>(_engine, _timeline);
    _engine.RegisterScene(kMainSceneBuildIndex, "Main",
                          [this](Platform::Scene& scene) { BuildMainScene(scene, _pack, _tracking); });
}

void AppSession::Start(int buildIndex) { _engine.LoadScene(buildIndex); }

void AppSession::RunFrame() { _engine.Tick(frameTime); }

} // namespace Zelvane::App
