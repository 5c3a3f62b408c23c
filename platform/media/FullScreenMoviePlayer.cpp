/*
 * Names the movie modes and takes in play requests. A new request replaces the previous one and
 * its start time, then goes to the MediaLog as one event.
 */
#include "platform/media/FullScreenMoviePlayer.h"

#include "platform/core/Engine.h"
#include "platform/media/MediaLog.h"

namespace Zelvane::Platform {

const char* ToString(MovieControlMode mode) {
    switch (mode) {
    case MovieControlMode::FullControls:
        return "full controls";
    case MovieControlMode::MinimalControls:
        return "minimal controls";
    case MovieControlMode::CancelOnTouch:
        return "cancel on touch";
    case MovieControlMode::NoControls:
        return "no controls";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "full controls";
}

const char* ToString(MovieScalingMode mode) {
    switch (mode) {
    case MovieScalingMode::None:
        return "none";
    case MovieScalingMode::AspectFit:
        return "aspect fit";
    case MovieScalingMode::AspectFill:
        return "aspect fill";
    case MovieScalingMode::Fill:
        return "fill";
    }
    return "none";
}

void FullScreenMoviePlayer::Play(const MovieRequest& request) {
    _last = request;
    // This is the engine's time, not the realtimeSinceStartup that audio sources use. It is set
    // before the event is raised, so an observer already sees the new request with its start.
    _startedAt = _engine.time().time;
    _engine.GetService<MediaLog>().Record({MediaEventKind::FullScreenMoviePlayed, {}, request.address});
}

} // namespace Zelvane::Platform
