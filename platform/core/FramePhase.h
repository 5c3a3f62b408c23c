#pragma once
// The moments of a frame at which engine services and tools hook in; Engine.h
// says where each one falls in the frame.

#include <cstdint>

namespace Zelvane::Platform {

enum class FramePhase {
    EarlyUpdate,
    Tracking,
    Completions,
    Tasks,
    Continuations,
    Tweens,
    Render,
    EndOfFrame
};

// Names a hook added with Engine::AddFrameHook.
using FrameHookId = std::uint64_t;

} // namespace Zelvane::Platform
