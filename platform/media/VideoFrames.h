#pragma once
// The pictures the video players show now (an engine service). Each player gets
// a decoder of its own, opened, with its first picture decoded, as soon as the
// player is given its source (and the full-screen movie's as soon as it plays),
// so a file that cannot be played fails in the same frame whether or not anything
// draws; later pictures are decoded only when something asks for them. A file that
// cannot be opened is written to the engine log once and shows nothing, as on a phone.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"
#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoPlayer.h"

namespace Zelvane::Platform {

class VideoFrames : public Service {
public:
    explicit VideoFrames(Engine& engine) : _engine(engine) {}

    // Opens the decoder of the player's source now (VideoPlayer does, when given one).
    void Open(const VideoPlayer& player);
    // Opens the decoder of the full-screen movie's file now (FullScreenMoviePlayer does, when it plays).
    void OpenMovie(const std::string& path);

    // The player's picture at its playback position; null when it has no source or the file cannot be read.
    const VideoFrame* CurrentFrame(const VideoPlayer& player);
    // The full-screen movie at `seconds` from its start; null past its end or when it cannot be read.
    const VideoFrame* MovieFrame(const std::string& path, double seconds);

    // Drops the decoders of players that are gone.
    void ForgetGone();

private:
    struct Decoding {
        Ref<const VideoPlayer> player; // empty for the movie
        std::string path;
        std::unique_ptr<VideoDecoder> decoder;
    };

    Decoding& SlotOf(const VideoPlayer& player);
    // The decoder kept in `slot` for `path`, reopened when the path changed; null when unreadable.
    VideoDecoder* Open(Decoding& slot, const std::string& path, const Object* context);

    Engine& _engine;
    std::vector<Decoding> _players;
    Decoding _movie;
    std::set<std::string> _reported;
};

} // namespace Zelvane::Platform
