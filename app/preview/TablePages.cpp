/*
 * Turns page numbers and movements into observations queued on the scripted tracking backend. The
 * name of the page on show and its position are the state the methods share: Toggle sets both,
 * Move shifts the position, and ShowAgain queues the two once more.
 */
#include "app/preview/TablePages.h"

#include <algorithm>

namespace Zelvane::App {

using Platform::AR::TrackingObservation;
using Kind = TrackingObservation::Kind;

namespace {

TrackingObservation Observation(Kind kind, const std::string& name, std::optional<Platform::Vector3> position,
                                std::optional<Platform::Quaternion> rotation = {}) {
    TrackingObservation observation;
    observation.kind = kind;
    observation.name = name;
    observation.position = position;
    observation.rotation = rotation;
    return observation;
}

} // namespace

TablePages::TablePages(Platform::AR::ScriptedTrackingBackend& tracking, std::vector<std::string> names)
    : _tracking(tracking), _names(std::move(names)) {}

bool TablePages::Toggle(int number) {
    if (number < 1 || number > static_cast<int>(_names.size())) return false;
    const std::string& name = _names[static_cast<std::size_t>(number - 1)];
    // Taken before the reset below, which would lose the answer. Pages are compared by name, so
    // two numbers with the same name count as one page.
    const bool wasShown = _shown == name;
    if (_shown) _tracking.Queue(Observation(Kind::Removed, *_shown, {}));
    _shown.reset();
    if (wasShown) return true;
    // Each page starts from the same spot, wherever Move left the one before.
    _position = kInFront;
    _tracking.Queue(Observation(Kind::Added, name, _position, Platform::Quaternion{}));
    _shown = name;
    return true;
}

std::string TablePages::NoSuchPage(int number) const {
    const std::string asked = "No page " + std::to_string(number) + ": ";
    switch (_names.size()) {
    case 0:
        return asked + "the pack has no pages";
    case 1:
        return asked + "page 1 only";
    default:
        // The message stops at 9: a pack of 12 pages gives "pages 1 to 9 only".
        return asked + "pages 1 to " + std::to_string(std::min<std::size_t>(_names.size(), 9)) + " only";
    }
}

void TablePages::ShowAgain() {
    if (_shown) _tracking.Queue(Observation(Kind::Added, *_shown, _position, Platform::Quaternion{}));
}

void TablePages::Move(float dx, float dz) {

    if (!_shown) return;
    // Steps add up without a limit.
    _position = _position + Platform::Vector3{dx, 0, dz};
    _tracking.Queue(Observation(Kind::Updated, *_shown, _position));
}

} // namespace Zelvane::App
