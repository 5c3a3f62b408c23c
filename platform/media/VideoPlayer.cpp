/*
 * Keeps a player's source and playback position, and reports its changes of state to the MediaLog.
 * While playing, the position is worked out from the engine's time and `_startedAt`; otherwise it
 * rests in `_position`.
 */
#include "platform/media/VideoPlayer.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/MediaLog.h"
#include "platform/media/VideoFrames.h"

namespace Zelvane::Platform {

void VideoPlayer::setClip(VideoClipRef clip) {
    _clip = std::move(clip);
    _url.clear();
    _prepared = false;
    // `_playing` is left alone, so a player that is running goes straight on with the new source
    // from 0. Open comes last, as it reads the source set above.
    Rewind();
    engine().GetService<VideoFrames>().Open(*this);
}

void VideoPlayer::setUrl(std::string path) {
    _url = std::move(path);
    _clip.reset();
    _prepared = false;
    Rewind();
    engine().GetService<VideoFrames>().Open(*this);
}

std::string VideoPlayer::Source() const { return _clip ? _clip->name : _url; }

void VideoPlayer::Rewind() {
    _position = 0;
    _startedAt = engine().time().time;
}

double VideoPlayer::time() const { return _playing ? engine().time().time - _startedAt : _position; }

void VideoPlayer::Prepare() {
    _prepared = true;
    engine().GetService<MediaLog>().Record({MediaEventKind::PlayerPrepared, gameObject().Path(), Source()});
}

void VideoPlayer::Play() {
    _prepared = true;
    // Paused at 3 s and played again at engine time 10, the start becomes 7, so time() goes on
    // from 3. Play on a running player leaves its position alone.
    if (!_playing) _startedAt = engine().time().time - _position;
    _playing = true;
    engine().GetService<MediaLog>().Record({MediaEventKind::PlayerStarted, gameObject().Path(), Source()});
}

void VideoPlayer::Pause() {
    // Read while `_playing` is still set; after that time() would return the old `_position`.
    _position = time();
    _playing = false;
    engine().GetService<MediaLog>().Record({MediaEventKind::PlayerPaused, gameObject().Path(), Source()});
}

void VideoPlayer::Stop() {
    _playing = false;
    _prepared = false;
    Rewind();
    engine().GetService<MediaLog>().Record({MediaEventKind::PlayerStopped, gameObject().Path(), Source()});
}

ComponentType VideoPlayer::Describe() {
    return ComponentTable<VideoPlayer>("VideoPlayer",
                                       "plays a video file on its object's renderer or surface")
        .Add("isLooping", &VideoPlayer::isLooping)
        .Add("url", &VideoPlayer::url, &VideoPlayer::setUrl);
}

} // namespace Zelvane::Platform
