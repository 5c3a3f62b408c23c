/*
 * Runs an app session live in an SDL window. RunFrame is the cycle: read events, stay in a drawing
 * loop while paused, follow size changes and pack edits, tick the session, draw, then sleep out
 * the frame. Keys act on the pages, the orientation, the overlay or the pause flags, while other
 * input is offered to _input first. _shownScreen and _scale tie the window's size to the phone's
 * screen in both directions, and each side updates _shownScreen so that the other does not answer
 * its own change.
 */
#include "app/preview/PreviewWindow.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include <SDL.h>

#include "app/output/DrawingSettings.h"
#include "platform/core/Scene.h"
#include "platform/input/DeviceOrientationService.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/MediaException.h"
#include "platform/render/RenderException.h"
#include "platform/render/RenderService.h"

namespace Zelvane::App {

using Clock = std::chrono::steady_clock;

namespace {

std::vector<std::string> PageNames(const ContentPack& pack) {
    std::vector<std::string> names;
    for (const auto& target : pack.targets) names.push_back(target.TargetName);
    return names;
}

// Shrinks a screen too large for its share of the desktop and never enlarges one. If the share
// were 0.8, a 1080 by 1920 screen on a 1920 by 1080 desktop would give the smallest of 1, 1.42 and
// 0.45, so 0.45.
float FittingScale(const Platform::Screen& screen) {
    const auto [width, height] = Platform::Render::SdlWindowContext::DesktopSize();
    return std::min(
        {1.0f, PreviewWindow::kDesktopShare * static_cast<float>(width) / static_cast<float>(screen.width),
         PreviewWindow::kDesktopShare * static_cast<float>(height) / static_cast<float>(screen.height)});
}

int Scaled(int size, float scale) {
    // At least one pixel, because these sizes end up as divisors when points and scales are worked
    // out.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

} // namespace

PreviewWindow::PreviewWindow(AppSession& session, const PreviewSettings& settings, std::ostream& messages)
    : _session(session), _settings(settings), _messages(messages),
      _title(session.pack().name.empty() ? "zelvane preview" : session.pack().name),
      _fingers(session.engine()),
      _input(_fingers, session.engine().GetService<Platform::DeviceOrientationService>()),
      _pages(session.tracking(), PageNames(session.pack())), _reloader(session) {
    Platform::Engine& engine = session.engine();
    const Platform::Screen& screen = engine.screen();
    // Full screen shows the phone's screen pixel for pixel and ignores a given scale; otherwise a
    // given scale wins over the fitted one.
    _scale = settings.fullscreen ? 1 : settings.scale ? *settings.scale : FittingScale(screen);
    _window = std::make_unique<Platform::Render::SdlWindowContext>(_title, Scaled(screen.width, _scale),
                                                                   Scaled(screen.height, _scale));
    _shownScreen = {screen.width, screen.height};
    if (settings.fullscreen) GoFullscreen();
    // SDL holds the display on while its window is open: the app's own setting decides instead.
    _keepAwake = std::make_unique<KeepAwake>(engine.screen(), [](bool awake) {
        // In SDL, disabling the screen saver is what holds the display on, so `awake` maps to the
        // call that sounds like its opposite.
        if (awake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    });

    Platform::Render::RenderSettings drawing =
        DrawingSettings(session.pack(), settings.fieldOfView, session.camera());
    // A callback, since the screen's size and whether a message has expired are known only when a
    // frame is drawn.
    drawing.overlay = [this] { return _overlay.SceneToDraw(_session.engine().screen(), Now()); };
    auto& renderer = engine.GetService<Platform::Render::RenderService>();
    renderer.Configure(std::move(drawing), AppShaders());
    // The window's context is handed over before Prepare, so that the renderer is set up in the
    // context it will draw to.
    renderer.UseContext(*_window);
    renderer.Prepare();

    try {
        _sound = std::make_unique<Platform::SdlAudioOutput>(engine.GetService<Platform::AudioMixer>());
    } catch (const Platform::MediaException& error) {
        // _sound stays null and Draw skips it, so a machine without an audio device can still
        // preview.
        _messages << "zelvane preview: playing without sound: " << error.what() << "\n";
    }
    // Fingers land at the start of a frame, where the scenario's hand lands too.
    _fingerHook = engine.AddFrameHook(Platform::FramePhase::EarlyUpdate, [this] { _fingers.Deliver(); });
    // Read after the setup above, so that the time it took does not count towards the first frame.
    _started = _lastFrame = Clock::now();
    _overlay.ShowMessage("H shows the keys", Now());
}

PreviewWindow::~PreviewWindow() {
    // The hook calls into _fingers, so it has to go before the members are destroyed.
    _session.engine().RemoveFrameHook(_fingerHook);
    // The renderer's objects live in the window's context: they go first.
    _session.engine().GetService<Platform::Render::RenderService>().ReleaseContext();
}

// Seconds since the window was set up, the one clock given to the overlay. It runs on while the
// app is paused, so timed messages still go away.
double PreviewWindow::Now() const { return std::chrono::duration<double>(Clock::now() - _started).count(); }

void PreviewWindow::RunFrame() {
    Clock::time_point begun = Clock::now();
    HandleEvents();
    // Paused, the window stays live (drawn, its keys read) until it goes on or steps a frame, so a
    // scenario's `frames N` still means N frames of the app.
    while (!_closed && _paused && !_stepRequested) {
        Draw();
        WaitForNextFrame(begun);
        // Moved along on each paused turn, so the first tick after a pause gets about one frame's
        // time and not the length of the whole pause.
        _lastFrame = begun;
        begun = Clock::now();
        HandleEvents();
    }
    if (_closed) return;
    const double elapsed = std::chrono::duration<double>(begun - _lastFrame).count();
    _lastFrame = begun;
    // Size changes and reloads are settled before the tick, so the app's frame already runs with
    // the new screen and the new scene.
    FollowScreenSize();
    if (const auto reload = _reloader.Poll(begun)) Reloaded(*reload);
    // A requested step lasts exactly kFrameSeconds, however long the pause was. Otherwise real
    // time is used, capped so that a stall does not reach the app as one huge frame.
    _session.Tick(
        static_cast<float>(_stepRequested ? kFrameSeconds : std::clamp(elapsed, 0.0, kLongestFrameSeconds)));
    // The step is used up: if still paused, the next RunFrame goes back to waiting.
    _stepRequested = false;
    Draw();
    // Taken before the wait, so it measures work and not sleep.
    _lastWorkSeconds = std::chrono::duration<double>(Clock::now() - begun).count();
    WaitForNextFrame(begun);
}

void PreviewWindow::GoFullscreen() {
    SDL_Window* window = SDL_GetWindowFromID(_window->windowId());
    _display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode mode;
    SDL_Rect bounds;
    // Stops at the first query that fails, while SDL_GetError still describes it.
    if (_display < 0 || SDL_GetDesktopDisplayMode(_display, &mode) != 0 ||
        SDL_GetDisplayBounds(_display, &bounds) != 0)
        throw Platform::Render::RenderException(std::string("SDL: going full screen failed: ") +
                                                SDL_GetError());
    // Covering the display by hand as well: without a window manager, full screen is only a wish.
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    _window->Resize(mode.w, mode.h);
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        throw Platform::Render::RenderException(std::string("SDL: going full screen failed: ") +
                                                SDL_GetError());
    Platform::Screen& screen = _session.engine().screen();
    // The phone's screen becomes the display itself. With _scale at 1 and _shownScreen set to
    // match, a size event for this size changes nothing in Resized.
    screen.width = mode.w;
    screen.height = mode.h;
    _shownScreen = {mode.w, mode.h};
    // The phone is held as its display is turned; a display that does not say is held as it is shaped.
    const auto orientation = DeviceOrientationOfDisplay(SDL_GetDisplayOrientation(_display));
    _session.engine().GetService<Platform::DeviceOrientationService>().SetOrientation(
        orientation.value_or(mode.w > mode.h ? Platform::DeviceOrientation::LandscapeLeft
                                             : Platform::DeviceOrientation::Portrait));
}

void PreviewWindow::WaitForNextFrame(Clock::time_point begun) {
    // Counted from the frame's start, so time spent working shortens the sleep, and a frame that
    // overran does not sleep at all.
    std::this_thread::sleep_until(
        begun + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds)));
}

void PreviewWindow::FollowScreenSize() {
    // A scenario's `screen W H` sizes the phone's screen: the window follows it, unless it is the display.
    if (_settings.fullscreen) return;
    const Platform::Screen& screen = _session.engine().screen();
    if (screen.width == _shownScreen.first && screen.height == _shownScreen.second) return;
    // Set before the window is resized, so that Resized recognises the size event that follows as
    // the window's own and ignores it.
    _shownScreen = {screen.width, screen.height};
    _window->Resize(Scaled(screen.width, _scale), Scaled(screen.height, _scale));
}

void PreviewWindow::RunUntilClosed() {
    while (!_closed && !_session.engine().quitRequested()) RunFrame();
}

void PreviewWindow::Draw() {
    auto& renderer = _session.engine().GetService<Platform::Render::RenderService>();
    renderer.DrawFrame();
    // The frame is drawn for the phone's screen, then presented at the window's current size,
    // which may differ from it.
    const auto [width, height] = _window->size();
    renderer.PresentFrame(width, height);
    _window->SwapBuffers();
    // Paused turns come through Draw as well, so the audio output goes on being fed during a
    // pause.
    if (_sound) _sound->Feed();
}

void PreviewWindow::HandleEvents() {
    const Platform::Screen& screen = _session.engine().screen();
    const auto [width, height] = _window->size();
    // One layout serves the whole batch of events: a resize among them changes the mapping of
    // points only from the next call on.
    const WindowLayout layout{width, height, screen.width, screen.height, _display};
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Events that _input takes, such as the fingers' own, go no further; the rest are for the
        // window.
        if (_input.Apply(event, layout)) continue;
        switch (event.type) {
        case SDL_QUIT:
            _closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != _window->windowId()) break;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) _closed = true;
            // SDL sends this for resizes made by the program as well as by the user, and Resized
            // has to tell them apart.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Resized(event.window.data1, event.window.data2);
            break;
        case SDL_KEYDOWN:
            HandleKey(event.key.keysym.sym, event.key.repeat != 0);
            break;
        default:
            break;
        }
    }
}

void PreviewWindow::HandleKey(int key, bool repeat) {
    using Platform::DeviceOrientation;
    const auto turn = [this](DeviceOrientation orientation) {
        _session.engine().GetService<Platform::DeviceOrientationService>().SetOrientation(orientation);
    };
    const float step = TablePages::kStep;
    // Arrows are handled ahead of the repeat check, so holding one keeps moving the page.
    switch (key) {
    case SDLK_LEFT:
        return _pages.Move(-step, 0);
    case SDLK_RIGHT:
        return _pages.Move(step, 0);
    case SDLK_UP:
        return _pages.Move(0, step);
    case SDLK_DOWN:
        return _pages.Move(0, -step);
    default:
        break;
    }
    // From here a held key counts once; otherwise holding Space would flip the pause over and
    // over.
    if (repeat) return;
    // The digit keys' codes are consecutive, so the 3 key minus SDLK_0 gives page 3. The number
    // pad is counted from its 1 key, because its 0 comes after its 9.
    if (key >= SDLK_1 && key <= SDLK_9) return ShowPage(key - SDLK_0);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return ShowPage(key - SDLK_KP_1 + 1); // the number pad alike
    switch (key) {
    case SDLK_ESCAPE:
        _closed = true;
        break;
    case SDLK_p:
        turn(DeviceOrientation::Portrait);
        break;
    case SDLK_l:
        turn(DeviceOrientation::LandscapeLeft);
        break;
    case SDLK_r:
        turn(DeviceOrientation::LandscapeRight);
        break;
    case SDLK_f:
        turn(DeviceOrientation::FaceUp);
        break;
    case SDLK_SPACE:
        TogglePause();
        break;
    case SDLK_n:
        // While the app is running this stays false, so N does nothing and no step is left over
        // for a later pause.
        _stepRequested = _paused;
        break;
    case SDLK_s:
        WriteScreenshot();
        break;
    case SDLK_h:
    case SDLK_F1:
        _overlay.ToggleHelp();
        break;
    default:
        break;
    }
}

void PreviewWindow::Resized(int width, int height) {
    // The window following the screen's own size: nothing to change (rounding would, by a pixel).
    if (width == Scaled(_shownScreen.first, _scale) && height == Scaled(_shownScreen.second, _scale)) return;
    // The window is the phone's screen at the window's scale: a new size is a new screen.
    Platform::Screen& screen = _session.engine().screen();
    // Dividing by the window's scale gives the phone's size: at 0.5, a window 540 wide means a
    // screen 1080 wide. The check above matters because the way back is not exact: a screen 1081
    // wide gets a window of 541, which would come back as 1082.
    screen.width = Scaled(width, 1 / _scale);
    screen.height = Scaled(height, 1 / _scale);
    // Noted here so that FollowScreenSize does not take the new screen for a scenario's and resize
    // the window again.
    _shownScreen = {screen.width, screen.height};
}

void PreviewWindow::ShowPage(int number) {
    // In a camera run the pages come from what the camera sees, so the number keys only explain
    // themselves.
    if (_session.camera()) {
        _overlay.ShowMessage("The camera finds the pages here", Now());
        return;
    }
    // Toggle returns false when no page has that number, and the overlay then says so.
    if (!_pages.Toggle(number)) _overlay.ShowMessage(_pages.NoSuchPage(number), Now());
}

void PreviewWindow::TogglePause() {
    _paused = !_paused;
    // A step asked for but not yet run is dropped, so it cannot carry over into the next pause or
    // the first running frame.
    _stepRequested = false;
    _window->SetTitle(_paused ? _title + " (paused)" : _title);
    // The message lasts as long as the pause, unless another replaces it, and going on clears
    // whatever message is showing.
    if (_paused)
        _overlay.ShowMessage("Paused: Space goes on, N runs one frame", Now(), true);
    else
        _overlay.ClearMessage();
}

// Reports one reload in two places: the timeline gets the full fault, while the overlay gets the
// short one, which has to fit on the screen.
void PreviewWindow::Reloaded(const PackReloader::Reload& reload) {
    std::string changed;
    for (const std::string& file : reload.changed) changed += (changed.empty() ? "" : ", ") + file;
    std::vector<TimelineField> fields = {{"changed", changed}};
    std::string text = changed + " changed: ";
    if (reload.fault) {
        text += "the pack no longer loads, the scene on show stays: " + *reload.fault;
        fields.push_back({"fault", *reload.fault});
        // Lasting, so the fault stays in view until another message replaces it; the timed one
        // after a good reload does that.
        _overlay.ShowMessage("The pack no longer loads: " + reload.shortFault, Now(), true);

    } else {
        text += "reopened " + _session.engine().scene().name() + " from the pack";
        // The scene opened anew knows of no page yet: the one before the camera is seen again.
        if (!_session.camera()) _pages.ShowAgain();

        fields.push_back({"scene", _session.engine().scene().name()});

        _overlay.ShowMessage("Reloaded: " + changed, Now());
    }
    // Stamped with the engine's time and not the window's clock, so the entry fits in with the
    // rest of the timeline.
    _session.timeline().Emit(Platform::StampOf(_session.engine().time()), "reload", text, fields);
}

void PreviewWindow::WriteScreenshot() {

    std::filesystem::path file;
    do {
        // Names already in the folder are passed over, so earlier screenshots are kept: with 1 and
        // 2 there, the first of this session is 3. The counter is not reset, so later ones go on
        // from the last number.
        file = _settings.screenshotFolder / ("zelvane-preview-" + std::to_string(++_screenshots) + ".png");
    } while (std::filesystem::exists(file));
    try {
        std::filesystem::create_directories(_settings.screenshotFolder);
        Platform::Render::SavePng(_session.engine().GetService<Platform::Render::RenderService>().ReadFrame(),
                                  file.string());
        _messages << "zelvane preview: screenshot " << file.string() << "\n" << std::flush;
        _overlay.ShowMessage("Screenshot: " + file.filename().string(), Now());
    } catch (const std::exception& error) {
        // A folder that cannot be written ends no session.
        _messages << "zelvane preview: no screenshot: " << error.what() << "\n" << std::flush;
        _overlay.ShowMessage("No screenshot: see the terminal", Now());
    }
}

} // namespace Zelvane::App
