#pragma once
// The app live on the desktop: a window showing the phone's screen, every frame
// drawn in real time (the engine's frame time is the wall clock's, scaled by the
// engine's time scale), the mouse and a touch screen's fingers as the fingers,
// the keyboard as the phone (orientation, pause, a frame at a time, screenshots,
// pages before the virtual camera; PreviewKeys.h lists them), and the sound on
// the desktop's sound device. Full screen, as on a phone, the display is the
// phone's screen: its size, its orientation, and kept on while the app asks.
//
// It runs the session's frames itself: a scenario given to the preview plays
// through the same frames, in real time, while the window stays interactive.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "app/preview/HelpOverlay.h"
#include "app/preview/KeepAwake.h"
#include "app/preview/PackReloader.h"
#include "app/preview/TablePages.h"
#include "app/preview/WindowFingers.h"
#include "app/preview/WindowInput.h"
#include "app/session/AppSession.h"
#include "platform/media/SdlAudioOutput.h"
#include "platform/render/SdlWindowContext.h"

namespace Zelvane::App {

struct PreviewSettings {
    // Window pixels per screen pixel; when absent, the largest (up to 1) that fits the desktop.
    std::optional<float> scale;
    // The whole display is the phone's screen: its size and orientation, one pixel for a pixel.
    bool fullscreen = false;
    std::filesystem::path screenshotFolder = ".";
    float fieldOfView = 60; // of the camera, horizontal degrees
};

// Thrown out of a frame when the window closes while a scenario plays. Not a
// std::exception, so the scenario runner, which reports a failing step and goes
// on, lets it through to the preview command.
struct PreviewClosed {};

class PreviewWindow {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;
    // A frame that took longer (a stall, a breakpoint) counts as this long, so the app does not leap.
    static constexpr double kLongestFrameSeconds = 0.1;
    static constexpr float kDesktopShare = 0.9f; // of the desktop the window may take by default

    // Opens the window and the sound device; throws RenderException when no window can be
    // opened. Without a sound device it runs silent, saying so on `messages`.
    PreviewWindow(AppSession& session, const PreviewSettings& settings, std::ostream& messages);
    ~PreviewWindow();
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    // One frame of the app: the window's events, the app's frame of the wall clock's time,
    // drawing, the sound, then a wait for the next frame's time. While paused it keeps the
    // window live until the app goes on or steps a frame, or the window closes.
    void RunFrame();
    // Frames until the window is closed (Escape, its close button) or the app quits.
    void RunUntilClosed();
    bool closed() const { return _closed; }

    float scale() const { return _scale; }
    // Seconds the last frame of the app took before its wait: what the machine leaves to spare.
    double lastWorkSeconds() const { return _lastWorkSeconds; }
    const Platform::Render::SdlWindowContext& window() const { return *_window; }

private:
    void GoFullscreen();
    void HandleEvents();
    void HandleKey(int key, bool repeat);
    void Resized(int width, int height);
    void FollowScreenSize();
    void WaitForNextFrame(std::chrono::steady_clock::time_point begun);
    void ShowPage(int number);
    void TogglePause();
    void WriteScreenshot();
    // A pack file changed: the scene on show reopened from the pack as it is now, or why it cannot be.
    void Reloaded(const PackReloader::Reload& reload);
    void Draw();
    double Now() const;

    AppSession& _session;
    PreviewSettings _settings;
    std::ostream& _messages;
    std::string _title;
    float _scale = 1;
    std::unique_ptr<Platform::Render::SdlWindowContext> _window;
    std::unique_ptr<Platform::SdlAudioOutput> _sound;
    WindowFingers _fingers;
    WindowInput _input;
    std::unique_ptr<KeepAwake> _keepAwake;
    TablePages _pages;
    HelpOverlay _overlay;
    PackReloader _reloader;

    Platform::Engine::HookId _fingerHook = 0;
    std::chrono::steady_clock::time_point _started, _lastFrame;
    std::pair<int, int> _shownScreen; // the screen size the window is sized for
    int _display = 0;                 // SDL's index of the display the window is on
    double _lastWorkSeconds = 0;
    bool _closed = false;
    bool _paused = false;
    bool _stepRequested = false;
    int _screenshots = 0;
};

} // namespace Zelvane::App
