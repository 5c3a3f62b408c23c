#pragma once
// One run of the app: the engine, the content pack, the scripted world around it
// (tracking, the user's hand, the embedded services), and the pack's scenes
// registered by build index.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/content/ContentPack.h"
#include "app/output/RunOutputs.h"
#include "app/services/EmbeddedServices.h"
#include "app/services/ScriptedTime.h"
#include "app/session/ScriptedInput.h"
#include "app/timeline/DeviceObserver.h"
#include "app/timeline/ExpectationLog.h"
#include "app/timeline/NetworkObserver.h"
#include "app/timeline/PagerObserver.h"
#include "app/timeline/SceneObserver.h"
#include "app/timeline/Timeline.h"
#include "app/timeline/UiObserver.h"
#include "platform/ar/ScriptedTrackingBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/vision/SourceSettings.h"
#include "platform/vision/TrackerSettings.h"

// The camera's types stay out of this header, so a program that embeds the app
// needs no OpenCV headers.
namespace Zelvane::Platform::Vision {
class CameraTrackingBackend;
class ReferenceLibrary;
struct CameraIntrinsics;
} // namespace Zelvane::Platform::Vision

namespace Zelvane::App {

// How camera frames become tracking: shared by `zelvane run --camera` and `zelvane track`.
struct CameraOptions {
    std::optional<std::string> intrinsicsFile; // fx, fy, cx, cy lines, or hfov alone, of the sensor's frames
    double fieldOfView = 60; // horizontal degrees of the sensor's frames, when no file is given
    Platform::Vision::SourceSettings source; // an image folder's frame rate, the sensor's rotation
    Platform::Vision::TrackerSettings tracker;
    // Hears why a frame of the source was passed over; unset, a frame that cannot be read stops the run.
    std::function<void(const std::string& why)> onSkippedFrame;

    // For frames of `width` x `height` pixels as the source delivers them, turned.
    Platform::Vision::CameraIntrinsics Intrinsics(int width, int height) const;
};

// The pack's printed targets as pictures the tracker can recognise, with their
// features in the pack's cache file (see PackCache.h); `warn` hears of each picture
// that will track poorly. Targets without an image are left out.
std::shared_ptr<Platform::Vision::ReferenceLibrary>
LoadReferencePictures(const ContentPack& pack, const std::function<void(const std::string& warning)>& warn);

// A malformed service address or configuration state among the options: what the
// caller asked for is wrong, before anything ran.
class AppSettingError : public Platform::Exception {
public:
    using Exception::Exception;
    const char* KindName() const noexcept override { return "AppSettingError"; }
};

// An address of a service the app fetches from: http or https, else AppSettingError "Bad url: URL".
void CheckServiceUrl(const std::string& url);

struct AppOptions {
    std::optional<std::string> dataFolder;  // persistent data; a fresh temporary folder when absent
    std::optional<std::string> videoUrl;    // video store folder; the embedded service when absent
    std::optional<std::string> configUrl;   // configuration service; the embedded service when absent
    std::optional<std::string> configState; // configuration state; the build's default when absent
    // Video file, image folder or camera device whose frames drive tracking instead of `track` lines.
    std::optional<std::string> cameraSource;
    CameraOptions camera;
    bool observe = true; // the timeline's observers; off to measure the app alone
    // After each frame, wait (up to AppSession::kRequestWaitLimitSeconds) for the replies
    // in flight, so they reach the app in the next frame whatever the machine's speed, and
    // (with the embedded configuration service) time the configuration's time-out only by
    // the delays the scenario gave the services: on for scenario runs and tests, off for a
    // live window that must not stall.
    bool waitForReplies = true;
    OutputOptions outputs;            // recording, snapshots, sound file
    std::ostream* progress = nullptr; // hears how far a recording got (a terminal)
};

// Thrown by a frame of a session asked to stop from outside (see AppSession::interruption).
struct RunInterrupted {
    int signal;
};

class AppSession {
public:
    AppSession(ContentPack& pack, Timeline& timeline, const AppOptions& options = {});
    ~AppSession();

    Platform::Engine& engine() { return _engine; }
    ContentPack& pack() { return *_pack; }
    // Another pack for the scenes from now on (a reload in the preview): each scene opens from it.
    // The session keeps it, and the one before it, whose records a scene on its way out may still name.
    void UsePack(std::unique_ptr<ContentPack> pack);
    // The scripted tracking service: the main scene listens to it unless the camera drives tracking.
    Platform::AR::ScriptedTrackingBackend& tracking() { return *_tracking; }
    // The camera backend of a --camera run, else null.
    const Platform::Vision::CameraTrackingBackend* camera() const { return _camera.get(); }
    Timeline& timeline() { return _timeline; }
    ScriptedInput& input() { return *_input; }
    EmbeddedServices& services() { return *_services; }
    // What the run writes besides its timeline (nothing unless asked for).
    RunOutputs& outputs() { return *_outputs; }
    // The events so far and the expectations' tally, for the scenario's `expect` lines.
    ExpectationLog& expectations() { return *_expectations; }

    void Start(int buildIndex);
    bool started() const { return _started; }
    // One frame of the current frame time, or of whatever liveFrame runs.
    void RunFrame();
    // One frame of `seconds` of real time.
    void Tick(float seconds);
    // Set by a live window, which runs each frame itself (its events, the wall clock's time
    // through Tick, drawing), so a scenario plays in it in real time.
    std::function<void()> liveFrame;
    // Asked before each frame and while a frame waits for replies: a signal number other than 0
    // stops the run there with RunInterrupted, so it can end cleanly between frames.
    std::function<int()> interruption;

    float frameTime = 0.016f;
    // The scenario's finger on the touch screen, while it is down.
    std::optional<int> fingerId;

    // How long one frame waits for replies in flight before running on regardless (waitForReplies).
    static constexpr double kRequestWaitLimitSeconds = 35;

private:
    // Scene `index` of the pack, given the session's tracking service and the phone's language.
    void BuildPackScene(std::size_t index, Platform::Scene& scene);
    void RegisterScenes();
    void StopWhenInterrupted() const;

    ContentPack* _pack;

    Timeline& _timeline;
    bool _waitForReplies;
    bool _started = false;
    // Packs given by UsePack (the one in use, the one before it); declared before the engine, so
    // they outlast its scene.
    std::unique_ptr<ContentPack> _usedPack, _packBefore;
    Platform::Engine _engine;

    std::unique_ptr<EmbeddedServices> _services;
    std::unique_ptr<ScriptedTime> _scriptedTime; // the time-outs' clock of a run that waits for replies
    std::shared_ptr<Platform::AR::ScriptedTrackingBackend> _tracking;
    std::shared_ptr<Platform::Vision::CameraTrackingBackend> _camera;
    std::unique_ptr<ScriptedInput> _input;
    std::unique_ptr<SceneObserver> _sceneObserver;
    std::unique_ptr<UiObserver> _uiObserver;
    std::unique_ptr<DeviceObserver> _deviceObserver;
    std::unique_ptr<NetworkObserver> _networkObserver;
    std::unique_ptr<PagerObserver> _pagerObserver;
    std::unique_ptr<RunOutputs> _outputs;
    std::unique_ptr<ExpectationLog> _expectations;
};

} // namespace Zelvane::App
