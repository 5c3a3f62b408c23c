#pragma once

#include <cstdint>

namespace Zelvane::Routines {

// The engine moment at which a routine worker advances a list of routines.
enum class ExecutionOrder : std::int32_t {
    PerFrameLate = 0,   // every frame, after all per-frame updates
    PerFrame = 1,       // every frame
    PerPhysicsStep = 2, // every fixed physics step
};

} // namespace Zelvane::Routines
