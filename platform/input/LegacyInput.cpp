/*
 * Answers polling calls from the touch and mouse services, holding references to both so that each
 * read sees their current state.
 */
#include "platform/input/LegacyInput.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"

namespace Zelvane::Platform {

LegacyInput::LegacyInput(Engine& engine)
    : _touches(engine.GetService<TouchService>()), _mouse(engine.GetService<Mouse>()) {}

Touch LegacyInput::GetTouch(int index) const {
    // With two fingers down, 0 and 1 pass while -1 and 2 throw.
    if (index < 0 || index >= touchCount())
        throw ArgumentOutOfRangeException("index", std::to_string(index),
                                          "No finger " + std::to_string(index) + " among " +
                                              std::to_string(touchCount()) + " on the screen");
    return _touches.touches()[static_cast<std::size_t>(index)];
}

} // namespace Zelvane::Platform
