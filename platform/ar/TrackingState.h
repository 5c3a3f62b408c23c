#pragma once

#include <optional>
#include <string>

namespace Zelvane::Platform::AR {

enum class TrackingState { None = 0, Limited = 1, Tracking = 2 };

const char* ToString(TrackingState state);
std::optional<TrackingState> ParseTrackingState(const std::string& text);

// The picture's entry in the reference image library; a name may be absent.
struct ReferenceImage {
    std::optional<std::string> name;
};

} // namespace Zelvane::Platform::AR
