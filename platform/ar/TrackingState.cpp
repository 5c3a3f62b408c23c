/*
 * Converts tracking states to their names and back, using the same three words in both directions.
 */
#include "platform/ar/TrackingState.h"

namespace Zelvane::Platform::AR {

const char* ToString(TrackingState state) {
    switch (state) {
    case TrackingState::None:
        return "None";
    case TrackingState::Limited:
        return "Limited";
    case TrackingState::Tracking:
        return "Tracking";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "None";
}

// The match is exact: "tracking" in lower case gives no state.
std::optional<TrackingState> ParseTrackingState(const std::string& text) {
    if (text == "None") return TrackingState::None;
    if (text == "Limited") return TrackingState::Limited;
    if (text == "Tracking") return TrackingState::Tracking;
    return std::nullopt;
}

} // namespace Zelvane::Platform::AR
