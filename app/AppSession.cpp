#include "app/AppSession.h"

#include "app/scenes/MainScene.h"

namespace Zelvane::App {

AppSession::AppSession(ContentPack& pack, Timeline& timeline)
    : _pack(pack), _timeline(timeline), _tracking(std::make_shared<Platform::AR::ScriptedTrackingBackend>()) {
    _engine.log().setEchoToStderr(false);
    _observer = std::make_unique<SceneObserver>(_engine, _timeline);
    _engine.RegisterScene(kMainSceneBuildIndex, "Main",
                          [this](Platform::Scene& scene) { BuildMainScene(scene, _pack, _tracking); });
}

void AppSession::Start(int buildIndex) { _engine.LoadScene(buildIndex); }

void AppSession::RunFrame() { _engine.Tick(frameTime); }

} // namespace Zelvane::App
