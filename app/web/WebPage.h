#pragma once
// The app live on the page, as a phone's browser opens it: the canvas is the
// phone's screen (its size on the page in device pixels, turned as the screen
// is turned; it holds the frame at the app's render-buffer size, stretched),
// each frame runs when the browser asks for one (requestAnimationFrame) with the
// wall clock's time and is drawn into the canvas; fingers on the canvas are the
// phone's fingers; the sound plays through WebAudio; links open in a new tab;
// the data folder lives in IndexedDB; the rear camera, when the page has one
// running, drives tracking. Nothing in a frame waits: replies land when they
// come, in the frame after (as in the desktop's live window).

#include <memory>
#include <ostream>
#include <string>

#include "app/session/AppSession.h"
#include "app/web/PageFingers.h"
#include "platform/media/web/WebAudioOutput.h"
#include "platform/render/web/WebGlCanvasContext.h"

namespace Zelvane::App {

struct WebPageSettings {
    std::string content = "/content"; // the pack in the page's file system
    std::string dataFolder = "/data"; // kept in IndexedDB
    std::string canvas = "#canvas";
    bool camera = false;     // the page has the camera running
    double fieldOfView = 60; // of the phone's camera, horizontal degrees
};

class WebPage {
public:
    static constexpr double kLongestFrameSeconds =
        0.1; // a stall counts as this long, so the app does not leap

    // Throws ContentError, RenderException, VisionException saying why the app cannot start.
    WebPage(const WebPageSettings& settings, std::ostream& timelineOut);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // One frame: the screen's size and turn, the app's frame of the time since the last one,
    // drawing, the sound, and the data folder copied to IndexedDB when something was written.
    void RunFrame(double nowSeconds);
    PageFingers& fingers() { return _fingers; }
    AppSession& session() { return *_session; }
    // Frames drawn so far.
    long framesDrawn() const { return _framesDrawn; }

private:
    void FollowScreen();

    std::unique_ptr<ContentPack> _pack;
    std::unique_ptr<Timeline> _timeline;
    std::unique_ptr<AppSession> _session;
    std::string _selector; // of the canvas
    Platform::Render::WebGlCanvasContext _canvas;
    std::unique_ptr<Platform::WebAudioOutput> _sound;
    PageFingers _fingers;
    Platform::Engine::HookId _fingerHook = 0;
    Platform::SubscriptionId _written = 0;
    bool _unsaved = false;
    double _lastFrame = -1;
    long _framesDrawn = 0;
};

} // namespace Zelvane::App
