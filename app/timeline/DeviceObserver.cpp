/*
 * Turns events of the engine's device services into timeline entries. The constructor subscribes
 * one callback to each source, and each callback builds a text and fields and passes them to Emit,
 * which stamps them with the engine's current time. The callbacks capture this, so the destructor
 * removes all four subscriptions; engine and timeline are held by reference and must outlive the
 * observer.
 */
#include "app/timeline/DeviceObserver.h"

#include <cstdio>

#include "platform/browser/Browser.h"
#include "platform/input/DeviceOrientationService.h"

namespace Zelvane::App {

using Platform::Browser;
using Platform::DeviceOrientationService;

DeviceObserver::DeviceObserver(Platform::Engine& engine, Timeline& timeline)
    : _engine(engine), _timeline(timeline) {
    _url = engine.GetService<Browser>().urlOpened.Subscribe([this](const std::string& url) {
        Emit("url", "opened " + url, {{"url", url}});
    });
    _orientation = engine.GetService<DeviceOrientationService>().changed.Subscribe(
        [this](Platform::DeviceOrientation orientation) {
            const std::string name = Platform::ToString(orientation);
            Emit("device", "orientation " + name, {{"orientation", name}});
        });
    // The event carries just the setting's name, so the values are read back from the screen. Any
    // name other than sleepTimeout is reported as a change of render scale.
    _screen = engine.screen().changed.Subscribe([this](const std::string& setting) {
        const Platform::Screen& screen = _engine.screen();
        char text[96];
        char width[32], height[32];
        if (setting == "sleepTimeout") {
            std::snprintf(text, sizeof text, "sleep time-out %d%s", screen.sleepTimeout(),
                          screen.sleepTimeout() == Platform::Screen::kNeverSleep ? " (never sleep)" : "");
            Emit("screen", text,
                 {{"setting", setting}, {"value", std::to_string(screen.sleepTimeout()), true}});
            return;
        }
        // %g drops trailing zeros: scales of 0.5 and 1 read "render buffers at 0.5 x 1 of full
        // resolution".
        std::snprintf(text, sizeof text, "render buffers at %g x %g of full resolution",
                      screen.renderWidthScale(), screen.renderHeightScale());
        std::snprintf(width, sizeof width, "%g", screen.renderWidthScale());
        std::snprintf(height, sizeof height, "%g", screen.renderHeightScale());
        Emit("screen", text, {{"setting", setting}, {"width", width, true}, {"height", height, true}});
    });
    // Quitting has no values to pass on, so its field list is empty.
    _quit = engine.quitting.Subscribe([this] { Emit("quit", "the app quits", {}); });
}

DeviceObserver::~DeviceObserver() {
    _engine.GetService<Browser>().urlOpened.Unsubscribe(_url);
    _engine.GetService<DeviceOrientationService>().changed.Unsubscribe(_orientation);
    _engine.screen().changed.Unsubscribe(_screen);
    _engine.quitting.Unsubscribe(_quit);
}

void DeviceObserver::Emit(const std::string& event, const std::string& text,
                          const std::vector<TimelineField>& fields) {
    _timeline.Emit(StampOf(_engine.time()), event, text, fields);
}

} // namespace Zelvane::App
