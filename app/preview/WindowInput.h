#pragma once
// What the window's pointer and display events mean to the phone: the mouse's
// buttons and a touch screen's fingers become fingers (WindowFingers), the
// display's turns the device's orientation. It reads SDL's events and calls
// nothing of SDL, so tests make the events by hand (a virtual display makes no
// finger events).

#include <optional>

#include "app/preview/WindowFingers.h"
#include "platform/input/DeviceOrientation.h"
#include "platform/input/DeviceOrientationService.h"

union SDL_Event;

namespace Zelvane::App {

// Where the phone's screen is shown: the window's size (SDL's window units, as its
// events give points), the screen's pixels, and the display the window is on.
struct WindowLayout {
    int windowWidth = 0, windowHeight = 0;
    int screenWidth = 0, screenHeight = 0;
    int display = 0;
};

// The device orientation that a display orientation of SDL's means on a phone,
// whose display turns with it; none when SDL does not know it.
std::optional<Platform::DeviceOrientation> DeviceOrientationOfDisplay(int sdlOrientation);

class WindowInput {
public:
    WindowInput(WindowFingers& fingers, Platform::DeviceOrientationService& orientation)
        : _fingers(fingers), _orientation(orientation) {}

    // Applies a mouse, finger or display event; false for any other event, left to the caller.
    bool Apply(const SDL_Event& event, const WindowLayout& layout);

private:
    WindowFingers& _fingers;
    Platform::DeviceOrientationService& _orientation;
};

} // namespace Zelvane::App
