/*
 * Gives each kind of media event a short readable text. A new kind needs its own case, or it gets
 * the general "media" returned after the switch.
 */
#include "platform/media/MediaLog.h"

namespace Zelvane::Platform {

const char* ToString(MediaEventKind kind) {
    switch (kind) {
    case MediaEventKind::PlayerPrepared:
        return "player prepared";
    case MediaEventKind::PlayerStarted:
        return "player started";
    case MediaEventKind::PlayerPaused:
        return "player paused";
    case MediaEventKind::PlayerStopped:
        return "player stopped";
    case MediaEventKind::AudioStarted:
        return "audio started";
    case MediaEventKind::AudioStopped:
        return "audio stopped";
    case MediaEventKind::FullScreenMoviePlayed:
        return "full-screen movie played";
    case MediaEventKind::ScreenOrientationSet:
        return "screen orientation set";
    }
    return "media";
}

} // namespace Zelvane::Platform
