/*
 * Small scene-wide settings passed straight to the engine: Awake scales the render buffers to 0.5
 * on both axes, a quarter of the pixels, Start turns screen sleep off, and Quit is published for
 * controls to call.
 */
#include "Scripts/Scenecontroller.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

namespace Zelvane::Calendar {

void Scenecontroller::Awake() { engine().screen().ResizeBuffers(0.5f, 0.5f); }

void Scenecontroller::Start() { engine().screen().setSleepTimeout(Platform::Screen::kNeverSleep); }

void Scenecontroller::Quit() { engine().Quit(); }

Platform::ComponentType Scenecontroller::Describe() {
    return Platform::ComponentTable<Scenecontroller>("Scenecontroller",
                                                     "halves the render buffers and keeps the screen awake")
        .Operation("Quit", &Scenecontroller::Quit);
}

} // namespace Zelvane::Calendar
