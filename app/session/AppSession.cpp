#include "app/session/AppSession.h"

#include "Scripts/Deployment.h"
#include "app/content/ContentError.h"
#include "app/content/PackCache.h"
#include "app/content/SceneBuilder.h"
#include "platform/ar/TrackedImageManager.h"
#include "platform/core/Errors.h"
#include "platform/core/WallClock.h"
#include "platform/input/SystemLanguageService.h"
#include "platform/net/HttpService.h"
#include "platform/net/Url.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/Storage.h"
#include "platform/vision/CameraTrackingBackend.h"
#include "platform/vision/FrameSource.h"
#include "platform/vision/ImageTracker.h"
#include "platform/vision/ReferenceLibrary.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::App {

Platform::Vision::CameraIntrinsics CameraOptions::Intrinsics(int width, int height) const {
    // The settings describe the sensor, whose frames are turned afterwards.
    const bool sideways = source.rotation == 90 || source.rotation == 270;
    const cv::Size sensor = sideways ? cv::Size(height, width) : cv::Size(width, height);
    return (intrinsicsFile ? Platform::Vision::CameraIntrinsics::Load(*intrinsicsFile, sensor)
                           : Platform::Vision::CameraIntrinsics::FromFieldOfView(sensor, fieldOfView))
        .Rotated(source.rotation, sensor);
}

void CheckServiceUrl(const std::string& url) {
    if (!Platform::IsHttpUrl(url)) throw AppSettingError("Bad url: " + url);
}

std::shared_ptr<Platform::Vision::ReferenceLibrary>
LoadReferencePictures(const ContentPack& pack, const std::function<void(const std::string& warning)>& warn) {
    using Platform::Vision::ReferenceLibrary;
    std::vector<Platform::Vision::ReferenceSource> sources;
    for (const auto& target : pack.targets)
        if (target.Image && !target.Image->path.empty())
            sources.push_back({target.TargetName, target.Image->path, target.TargetSize});
    auto library = ReferenceLibrary::Load(sources, PackCacheFile(pack.root, "vision"));
    for (const auto& picture : library->pictures()) {
        if (picture.trackability < ReferenceLibrary::kTrackabilityWarning)
            warn("reference image '" + picture.name + "' scores " + std::to_string(picture.trackability) +
                 " for tracking (below " + std::to_string(ReferenceLibrary::kTrackabilityWarning) +
                 "): it will be missed or lost often");
        if (picture.repeats)
            warn("reference image '" + picture.name +
                 "' repeats its texture (a grid, tiles, a pattern): its parts can be taken for each other");
    }
    return library;
}

AppSession::AppSession(ContentPack& pack, Timeline& timeline, const AppOptions& options)
    : _pack(&pack), _timeline(timeline), _waitForReplies(options.waitForReplies),
      _services(std::make_unique<EmbeddedServices>(pack.root)),
      _tracking(std::make_shared<Platform::AR::ScriptedTrackingBackend>()) {
    _engine.log().setEchoToStderr(false);

    // Absolute once, here: paths built from these folders (file addresses, assets
    // the menu fetches) then never depend on the working folder or get joined twice.
    auto& storage = _engine.GetService<Platform::Storage>();
    storage.setAssetsFolder((std::filesystem::absolute(pack.root) / "assets").string());
    auto& deployment = _engine.GetService<Calendar::Deployment>();
    // A folder that cannot be made, a bad store (checked as the configuration address is) or a
    // bad state fails the run before its first frame, instead of as one failure after another.
    try {
        if (options.dataFolder)
            storage.setDataFolder(std::filesystem::absolute(*options.dataFolder).string());
        if (options.videoUrl) CheckServiceUrl(*options.videoUrl);
        if (options.configUrl) CheckServiceUrl(*options.configUrl);
        deployment.videoStoreUrl = options.videoUrl.value_or(_services->VideoStoreUrl());
        deployment.videoUrl = deployment.videoStoreUrl + deployment.videoName;
        deployment.SetConfigService(options.configUrl.value_or(_services->ConfigServiceUrl()),
                                    options.configState.value_or(deployment.configStateId()));
    } catch (const Platform::DataFolderInUse&) {
        throw; // no setting is wrong: another run holds the folder
    } catch (const Platform::Exception& error) {
        throw AppSettingError(error.what());
    }

    // A run that waits for every reply times the configuration's time-out only by the delays its
    // scenario gave the embedded services (`slow`): a loaded machine times out nothing.
    if (_waitForReplies && !options.configUrl) {
        _scriptedTime = std::make_unique<ScriptedTime>(_engine, *_services);
        _engine.GetService<Platform::WallClock>().SetSource(
            [time = _scriptedTime.get()] { return time->Now(); });
    }

    // Named by placeholders in the timeline, so two runs print the same one.
    _timeline.AddPlaceholder("$DATA", storage.dataFolder());
    _timeline.AddPlaceholder("$SERVER", _services->ConfigServiceUrl());

    _input = std::make_unique<ScriptedInput>(_engine);
    if (options.observe) {
        _sceneObserver = std::make_unique<SceneObserver>(_engine, _timeline);
        _uiObserver = std::make_unique<UiObserver>(_engine, _timeline);
        _deviceObserver = std::make_unique<DeviceObserver>(_engine, _timeline);
        _networkObserver = std::make_unique<NetworkObserver>(_engine, _timeline);
        _pagerObserver = std::make_unique<PagerObserver>(_engine, _timeline);
    }
    // After the observers, so warnings about the reference pictures reach the timeline.
    if (options.cameraSource) {
        using namespace Platform::Vision;
        const auto library = LoadReferencePictures(
            *_pack, [this](const std::string& warning) { _engine.log().Warning(warning); });
        if (library->pictures().empty())
            throw VisionException("The content pack has no target images to track");
        CameraOptions camera = options.camera;
        // A live camera does not wait for the app, so neither may its frames wait for a detection.
        camera.tracker.detectInBackground = FrameSource::IsLive(*options.cameraSource);
        CameraTrackingBackend::SkippedFrame skipped;
        if (camera.onSkippedFrame)
            skipped = [report = camera.onSkippedFrame](const UnreadableFrame& error) {
                report(error.what());
            };
        _camera = std::make_shared<CameraTrackingBackend>(
            FrameSource::Open(*options.cameraSource, camera.source),
            [&](cv::Size frame) {
                return std::make_shared<ImageTracker>(library, camera.Intrinsics(frame.width, frame.height),
                                                      camera.tracker);
            },
            std::move(skipped));
    }
    RegisterScenes();
    _outputs = std::make_unique<RunOutputs>(_engine, *_pack, options.outputs, _camera.get(), frameTime,
                                            options.progress);
    // Last, so a constructor that throws leaves no listener behind on the timeline.
    _expectations = std::make_unique<ExpectationLog>(_timeline);
    _timeline.AddListener(*_expectations);
}

AppSession::~AppSession() {
    _engine.GetService<Platform::WallClock>().SetSource({});
    _timeline.RemoveListener(*_expectations);
    _outputs.reset();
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

void AppSession::BuildPackScene(std::size_t index, Platform::Scene& scene) {
    SceneBuild build;
    build.language =
        _pack->texts.LanguageFor(_engine.GetService<Platform::SystemLanguageService>().language());
    // The tracking service is the session's: the camera's when it drives tracking, else the scripted one.
    build.beforeActivation = [this](Platform::Scene& built) {
        std::vector<Platform::AR::TrackedImageManager*> managers;
        for (Platform::SceneObject* root : built.RootObjects()) root->GetComponentsInChildren(managers, true);
        for (Platform::AR::TrackedImageManager* manager : managers)
            manager->setBackend(_camera ? std::shared_ptr<Platform::AR::TrackingBackend>(_camera)
                                        : std::shared_ptr<Platform::AR::TrackingBackend>(_tracking));
    };
    if (index >= _pack->scenes.size())
        throw ContentError((_pack->root / "pack.yaml").string(), 0, "scenes",
                           "lists no scene " + std::to_string(index) + " any more");
    BuildScene(_pack->scenes[index], *_pack, scene, build);
}

void AppSession::RegisterScenes() {
    for (std::size_t index = 0; index < _pack->scenes.size(); ++index)
        _engine.RegisterScene(static_cast<int>(index), _pack->scenes[index].name,
                              [this, index](Platform::Scene& scene) { BuildPackScene(index, scene); });
}

void AppSession::UsePack(std::unique_ptr<ContentPack> pack) {
    _pack = pack.get();
    _packBefore = std::move(_usedPack);
    _usedPack = std::move(pack);
    RegisterScenes();
}

void AppSession::Start(int buildIndex) {
    _started = true;
    _engine.LoadScene(buildIndex);
}

void AppSession::RunFrame() {
    StopWhenInterrupted();
    if (liveFrame)
        liveFrame();
    else
        Tick(frameTime);
}

void AppSession::Tick(float seconds) {
    _engine.Tick(seconds);
    // The embedded services answer within a frame unless made slow, so timelines repeat exactly.
    if (!_waitForReplies) return;
    // Given up when the run is asked to stop, so it does not first sit out a slow reply.
    _engine.GetService<Platform::HttpService>().WaitForReplies(
        std::chrono::duration<double>(kRequestWaitLimitSeconds),
        [this] { return interruption && interruption() != 0; });
    StopWhenInterrupted();
}

void AppSession::StopWhenInterrupted() const {
    if (!interruption) return;
    if (const int signal = interruption()) throw RunInterrupted{signal};
}

} // namespace Zelvane::App
