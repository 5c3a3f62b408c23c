#pragma once
// Plays a picture's short video fragments in turn on its placed content. Each
// fragment is downloaded once from the video store into the "Video" folder of
// the app's data folder (one file per fragment, named after the last segment of
// its address) and listed in the playlist; while the picture is in view the
// next fragment starts every 8 seconds on its own surface in front, dissolves
// in, and the one it replaces is set playing again behind it a second later.
//
// Entry points for the authored content: CacheVideo once when the content is
// set up, OnFound and OnLost as the picture comes into and leaves view,
// PlayNext to switch at once. Playlist position i plays on _videoPlayers[i]
// with _dissolveHandlers[i].
//
// Deployment: BaseURL, unless set before, becomes the engine's video store
// address (Deployment::videoStoreUrl: the build's default below unless the run
// replaced it, the runner's --video-url) when the component first wakes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Materials/OcclusionMaskShader/DissolveHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/media/VideoPlayer.h"
#include "platform/tasks/AsyncTask.h"
#include "platform/tasks/ResumableTask.h"
#include "platform/tasks/TaskHandle.h"

namespace Zelvane::Calendar {

class CachedVideo : public Platform::Component {
public:
    static Platform::ComponentType Describe();
    static constexpr std::string_view BuildBaseURL = "https://media.zelvane.example/calendar/Resources/";
    // A reply this long or shorter is no video (an empty reply, an error page): the
    // smallest download kept as a video is one byte longer.
    static constexpr std::size_t kLargestRejectedBody = 1024;

    // Authored.
    std::vector<Platform::Ref<DissolveHandler>> _dissolveHandlers;
    std::vector<Platform::Ref<Platform::VideoPlayer>> _videoPlayers;
    std::vector<std::string> _urls; // fragment names relative to BaseURL, without ".mp4"
    std::string BaseURL;

    // Caches every name of _urls in order, one download at a time. Never fails:
    // a fragment that cannot be had is logged and left out of the playlist.
    Platform::AsyncTask<> CacheVideo();
    void OnFound();
    void OnLost();
    void PlayNext();

    const std::vector<std::string>& cachedFiles() const { return _cachedFiles; }
    int currentFragment() const { return _currentFragment; }
    bool isPlaying() const { return _isPlaying; }

protected:
    void Awake() override;
    void Update() override;

private:
    void PrepareVideoDirectory();
    // The file a fragment address is cached in: the cache folder and the address's last segment.
    std::string CachePath(const std::string& url) const;
    Platform::AsyncTask<> CacheFileIfNeed(std::string url);
    Platform::AsyncTask<> DownloadVideo(std::string url, std::string savePath);
    Platform::ResumableTask SetPrevious(int previous);
    Platform::VideoPlayer& Player(int index) const;
    DissolveHandler& Handler(int index) const;

    std::string _videoDirectory;
    std::vector<std::string> _cachedFiles;
    int _currentFragment = 0;
    bool _isPlaying = false;
    float _timer = 0;
    Platform::TaskHandle _pendingRestart;
};

} // namespace Zelvane::Calendar
