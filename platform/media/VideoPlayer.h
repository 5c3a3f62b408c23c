#pragma once
// A video player shows a clip or a file on its object's surface. It keeps the
// playback position on the engine's scaled time: Play starts from the beginning
// (or goes on after Pause), Stop and a new source go back to the beginning.
// Every prepare, play, pause and stop is recorded in the MediaLog; decoding the
// pictures is the VideoFrames service's job: it opens a new source at once (so a
// file that cannot play fails then, drawn or not) and decodes what something draws.

#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"

namespace Zelvane::Platform {

class VideoPlayer : public Component {
public:
    static ComponentType Describe();
    bool isLooping = true; // authored

    // The source is either a clip or a local file path; setting one clears the other.
    const VideoClipRef& clip() const { return _clip; }
    void setClip(VideoClipRef clip);
    const std::string& url() const { return _url; }
    void setUrl(std::string path);
    // The file the pictures come from: the clip's path or the url.
    const std::string& sourcePath() const { return _clip ? _clip->path : _url; }

    void Prepare();
    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const { return _playing; }
    bool isPrepared() const { return _prepared; }

    // Seconds of the source played so far (not wrapped by looping).
    double time() const;

private:
    std::string Source() const;
    void Rewind();

    VideoClipRef _clip;
    std::string _url;
    bool _playing = false;
    bool _prepared = false;
    double _startedAt = 0; // engine time at which position 0 was (or would have been) shown
    double _position = 0;  // while not playing
};

} // namespace Zelvane::Platform
