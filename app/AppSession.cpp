#include "app/AppSession.h"

#include "Scripts/CachedVideo.h"
#include "Scripts/Experimental/RemoteConfig.h"
#include "app/scenes/LegacyScene.h"
#include "app/scenes/LoadingScene.h"
#include "app/scenes/MainScene.h"
#include "platform/storage/Storage.h"

namespace Zelvane::App {

AppSession::AppSession(ContentPack& pack, Timeline& timeline, const AppOptions& options)
    : _pack(pack), _timeline(timeline), _services(std::make_unique<EmbeddedServices>(pack.root)),
      _tracking(std::make_shared<Platform::AR::ScriptedTrackingBackend>()) {
    _engine.log().setEchoToStderr(false);

    auto& storage = _engine.GetService<Platform::Storage>();
    if (options.dataFolder) storage.setDataFolder(*options.dataFolder);
    storage.setAssetsFolder((pack.root / "assets").string());
    Calendar::CachedVideo::SetDefaultBaseURL(options.videoUrl.value_or(_services->VideoStoreUrl()));
    // Checked here, so a bad address or state fails the run before its first frame.
    Experimental::RemoteConfig::SetDeployment(
        options.configUrl.value_or(_services->ConfigServiceUrl()),
        options.configState.value_or(Experimental::RemoteConfig::CurrentDeployment().stateId));

    _input = std::make_unique<ScriptedInput>(_engine);
    _sceneObserver = std::make_unique<SceneObserver>(_engine, _timeline);
    _uiObserver = std::make_unique<UiObserver>(_engine, _timeline);
    _deviceObserver = std::make_unique<DeviceObserver>(_engine, _timeline);
    _networkObserver = std::make_unique<NetworkObserver>(_engine, _timeline);
    _pagerObserver = std::make_unique<PagerObserver>(_engine, _timeline);
    _engine.RegisterScene(kLoadingSceneBuildIndex, "Loading",
                          [](Platform::Scene& scene) { BuildLoadingScene(scene); });
    _engine.RegisterScene(kMainSceneBuildIndex, "Main",
                          [this](Platform::Scene& scene) { BuildMainScene(scene, _pack, _tracking); });
    if (_pack.legacy)
        _engine.RegisterScene(kLegacySceneBuildIndex, "Legacy",
                              [this](Platform::Scene& scene) { BuildLegacyScene(scene, _pack); });
}

AppSession::~AppSession() {
    // The scene goes while its observers still stand (its teardown still raises
    // their events), with the timeline closed so the teardown prints nothing.
    _timeline.Close();
    _engine.scene().DestroyAll();
    _pagerObserver.reset();
    _networkObserver.reset();
    _deviceObserver.reset();
    _uiObserver.reset();
    _sceneObserver.reset();
}

void AppSession::Start(int buildIndex) { _engine.LoadScene(buildIndex); }

void AppSession::RunFrame() {
    _engine.Tick(frameTime);
    // The embedded services answer within a frame unless made slow, so timelines repeat exactly.
    _networkObserver->SettleRequests(kRequestWaitLimitSeconds);
}

} // namespace Zelvane::App
