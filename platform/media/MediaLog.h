#pragma once
// The headless media backend's record: every playback request of the media
// components raises one event here, so the runner's timeline and tests can
// see what the app asked the players to do.

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Service.h"

namespace Zelvane::Platform {

enum class MediaEventKind {
    PlayerPrepared, // a video player prepared its source
    PlayerStarted,  // a video player started playing
    PlayerPaused,
    PlayerStopped,
    AudioStarted, // an audio source started its clip
    AudioStopped,
    FullScreenMoviePlayed, // the full-screen movie player was handed an address
    ScreenOrientationSet,
};

const char* ToString(MediaEventKind kind);

struct MediaEvent {
    MediaEventKind kind;
    std::string object; // path of the scene object, empty for the phone's own players
    std::string detail; // the source, clip name, address or orientation
};

class MediaLog : public Service {
public:
    explicit MediaLog(Engine&) {}
    void Record(const MediaEvent& event) { eventRaised.Raise(event); }
    Event<const MediaEvent&> eventRaised;
};

} // namespace Zelvane::Platform
