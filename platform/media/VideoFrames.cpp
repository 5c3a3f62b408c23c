/*
 * Hands out the picture due now for each video player and for the full-screen movie. Each request
 * finds its slot, has Open reuse or replace the decoder there, and asks that decoder for the time
 * wanted. A failure at either step drops the decoder and is logged once per path, through the
 * shared set `_reported`.
 */
#include "platform/media/VideoFrames.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/media/MediaException.h"

namespace Zelvane::Platform {

VideoDecoder* VideoFrames::Open(Decoding& slot, const std::string& path, const Object* context) {
    if (slot.path == path && slot.decoder) return slot.decoder.get();
    // A path that failed is not tried again by the slot that holds it, so a broken file is not
    // reopened at every frame. Another slot given the same path does try, but logs nothing more.
    if (slot.path == path && _reported.contains(path)) return nullptr;
    slot.path = path;
    slot.decoder.reset();
    const EngineLog::ThreadScope ffmpegLinesHere(_engine.log());
    try {
        auto decoder = std::make_unique<VideoDecoder>(path);
        decoder->FrameAt(0, false); // a file that shows no picture fails here, drawn or not
        slot.decoder = std::move(decoder);
    } catch (const MediaException& error) {
        if (_reported.insert(path).second) _engine.log().Error(error.what(), context);
        return nullptr;
    }
    return slot.decoder.get();
}

// The reference points into `_players`, so it holds only until a slot is added or removed.
VideoFrames::Decoding& VideoFrames::SlotOf(const VideoPlayer& player) {
    auto found = std::find_if(_players.begin(), _players.end(),
                              [&](const Decoding& slot) { return slot.player.get() == &player; });
    if (found != _players.end()) return *found;
    return _players.emplace_back(Decoding{Ref<const VideoPlayer>(player), {}, nullptr});
}

void VideoFrames::Open(const VideoPlayer& player) {
    if (!player.sourcePath().empty()) Open(SlotOf(player), player.sourcePath(), &player);
}

void VideoFrames::OpenMovie(const std::string& path) { Open(_movie, path, nullptr); }

const VideoFrame* VideoFrames::CurrentFrame(const VideoPlayer& player) {
    const std::string& path = player.sourcePath();
    if (path.empty()) return nullptr;
    Decoding& slot = SlotOf(player);
    VideoDecoder* decoder = Open(slot, path, &player);
    if (!decoder) return nullptr;
    const EngineLog::ThreadScope ffmpegLinesHere(_engine.log());
    try {
        // The picture belongs to the decoder: the pointer ends with it, and a later call may
        // change what it points at.
        return &decoder->FrameAt(player.time(), player.isLooping);
    } catch (const MediaException& error) {
        if (_reported.insert(path).second) _engine.log().Error(error.what(), &player);
        slot.decoder.reset();
        return nullptr;
    }
}

const VideoFrame* VideoFrames::MovieFrame(const std::string& path, double seconds) {
    VideoDecoder* decoder = Open(_movie, path, nullptr);
    if (!decoder || seconds > decoder->length()) return nullptr;
    const EngineLog::ThreadScope ffmpegLinesHere(_engine.log());
    try {
        return &decoder->FrameAt(seconds, false);
    } catch (const MediaException& error) {
        if (_reported.insert(path).second) _engine.log().Error(error.what());
        _movie.decoder.reset();
        return nullptr;
    }
}

// The movie's slot has no player either, but it is kept outside `_players` and so stays.
void VideoFrames::ForgetGone() {
    std::erase_if(_players, [](const Decoding& slot) { return !slot.player; });
}

} // namespace Zelvane::Platform
