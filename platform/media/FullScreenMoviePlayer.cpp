/*
 * Starts a full-screen movie by storing the request with the engine time, recording it and handing
 * the file to VideoFrames, and gives the movie modes their wording.
 */
#include "platform/media/FullScreenMoviePlayer.h"

#include "platform/core/Engine.h"
#include "platform/media/MediaLog.h"
#include "platform/media/VideoFrames.h"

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
    // The switch names all four modes, so this serves a value cast from outside the enum.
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

std::string FullScreenMoviePlayer::FileOf(const std::string& address) {
    constexpr std::string_view kFileScheme = "file://";
    return address.starts_with(kFileScheme) ? address.substr(kFileScheme.size()) : address;
}

void FullScreenMoviePlayer::Play(const MovieRequest& request) {
    _last = request;
    _startedAt = _engine.time().time;
    // The object is empty because no scene object plays this; the log gets the address with its
    // scheme.
    _engine.GetService<MediaLog>().Record({MediaEventKind::FullScreenMoviePlayed, {}, request.address});
    _engine.GetService<VideoFrames>().OpenMovie(FileOf(request.address));
}

} // namespace Zelvane::Platform
