#pragma once
// A video player renders a clip or a file onto its object's surface. The
// headless backend decodes nothing: it keeps the requested state and records
// every prepare, play and stop in the MediaLog.

#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"

namespace Zelvane::Platform {

class VideoPlayer : public Component {
public:
    bool isLooping = true; // authored

    // The source is either a clip or a local file path; setting one clears the other.
    const VideoClipRef& clip() const { return _clip; }
    void setClip(VideoClipRef clip);
    const std::string& url() const { return _url; }
    void setUrl(std::string path);

    void Prepare();
    void Play();
    void Stop();
    bool isPlaying() const { return _playing; }
    bool isPrepared() const { return _prepared; }

private:
    std::string Source() const;
    VideoClipRef _clip;
    std::string _url;
    bool _playing = false;
    bool _prepared = false;
};

} // namespace Zelvane::Platform
