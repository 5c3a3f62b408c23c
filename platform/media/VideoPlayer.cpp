#include "platform/media/VideoPlayer.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/MediaLog.h"

namespace Zelvane::Platform {

void VideoPlayer::setClip(VideoClipRef clip) {
    _clip = std::move(clip);
    _url.clear();
    _prepared = false;
}

void VideoPlayer::setUrl(std::string path) {
    _url = std::move(path);
    _clip.reset();
    _prepared = false;
}

std::string VideoPlayer::Source() const { return _clip ? _clip->name : _url; }

void VideoPlayer::Prepare() {
    _prepared = true;
    engine().GetService<MediaLog>().Record({MediaEventKind::PlayerPrepared, gameObject().Path(), Source()});
}

void VideoPlayer::Play() {
    _prepared = true;
    _playing = true;
    engine().GetService<MediaLog>().Record({MediaEventKind::PlayerStarted, gameObject().Path(), Source()});
}

void VideoPlayer::Stop() {
    _playing = false;
    _prepared = false;
    engine().GetService<MediaLog>().Record({MediaEventKind::PlayerStopped, gameObject().Path(), Source()});
}

} // namespace Zelvane::Platform
