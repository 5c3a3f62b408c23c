/*
 * Downloads the listed videos into a cache folder and plays the cached files in rotation, each new
 * one appearing over the one before. CacheVideo fills _cachedFiles; OnFound starts the rotation,
 * Update advances it through PlayNext, and OnLost halts it. An index into _cachedFiles is also the
 * index of the player and dissolve handler that show that file, so the list must not outgrow the
 * surfaces.
 */
#include "Scripts/CachedVideo.h"

#include <algorithm>

#include "Scripts/Deployment.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/media/MediaProbe.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpService.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/PartialFile.h"
#include "platform/storage/Path.h"
#include "platform/storage/Storage.h"
#include "platform/tasks/TaskRunner.h"
#include "platform/tween/Tweens.h"

namespace Zelvane::Calendar {

using namespace Platform;

namespace {

// Seconds between switches, summed from frame times in Update.
constexpr float kSwitchInterval = 8;

// An empty reference fails with the same error as an index outside the list. The negative test
// comes before the casts, which would turn -1 into a huge position.
template <class T> T& At(const std::vector<Ref<T>>& list, int index, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size() || !list[static_cast<std::size_t>(index)])
        throw IndexOutOfRangeException(std::string("No ") + what + " at position " + std::to_string(index));
    return *list[static_cast<std::size_t>(index)];
}

} // namespace

void CachedVideo::Awake() {
    _cachedFiles.clear();
    PrepareVideoDirectory();
}

void CachedVideo::PrepareVideoDirectory() {
    // A base URL already set wins over the deployment's. CacheVideo adds the name straight after
    // it, so it has to end with its own separator.
    if (BaseURL.empty()) BaseURL = engine().GetService<Deployment>().videoStoreUrl;
    Storage& storage = engine().GetService<Storage>();
    _videoDirectory = Path::Join(storage.dataFolder(), "Video");
    storage.PrepareFolder(_videoDirectory);
}

AsyncTask<> CachedVideo::CacheVideo() {
    if (_videoDirectory.empty()) PrepareVideoDirectory(); // called before the component first woke
    // A copy, because the loop is suspended during downloads and a change to _urls meanwhile would
    // invalidate its iterators.
    const std::vector<std::string> names = _urls;
    // A second run skips what an earlier run listed; within a run every name counts,
    // so a name listed twice (or two sharing one file) plays on two surfaces.
    const std::vector<std::string> listedBefore = _cachedFiles;
    for (const std::string& name : names) {
        const std::string url = BaseURL + name + ".mp4";
        if (std::find(listedBefore.begin(), listedBefore.end(), CachePath(url)) == listedBefore.end())
            co_await CacheFileIfNeed(url);
    }
}

std::string CachedVideo::CachePath(const std::string& url) const {
    return Path::Join(_videoDirectory, Path::LastSegment(url));
}

// A file already on disk is listed without a download. A failed download is logged and left
// unlisted, so one bad URL does not stop the rest, and the list can be shorter than _urls.
AsyncTask<> CachedVideo::CacheFileIfNeed(std::string url) {
    const std::string filePath = CachePath(url);
    if (FileSystem::FileExists(filePath)) {
        _cachedFiles.push_back(filePath);
        co_return;
    }
    try {
        co_await DownloadVideo(url, filePath);
        _cachedFiles.push_back(filePath);
    } catch (const std::exception& error) {
        engine().log().Exception(error, this);
    }
}

// Returns normally only when the file has been kept at savePath; a failed request or a rejected
// body ends in an exception, which CacheFileIfNeed logs.
AsyncTask<> CachedVideo::DownloadVideo(std::string url, std::string savePath) {
    // Streamed into a partial file beside the cache file, which goes if the download
    // fails or is abandoned midway.
    PartialFile partial = engine().GetService<Storage>().BeginFile(savePath);
    HttpRequestOptions options;
    options.bodyFile = partial.path();
    const std::shared_ptr<HttpRequest> request = engine().GetService<HttpService>().Get(url, options);
    request->Send();
    bool failed = false;
    try {
        co_await request;
    } catch (const HttpRequestException& error) {
        // The request's own error is logged here for its detail, then the flag leads to the same
        // ArgumentException that a body too short gives.
        engine().log().Exception(error, this);
        failed = true;
    }
    // An error reply is no video, however long its body; nor is one too short to be one.
    if (failed || partial.size() <= kLargestRejectedBody)
        throw ArgumentException("No video found with url: " + url);
    // Nor is a body that is no whole video a player shows: a later run tries again.
    if (const std::string why = WhyNotPlayableFile(partial.path()); !why.empty()) {
        engine().log().Warning("The reply from " + url + " " + why + ": it is not kept", this);
        throw ArgumentException("No video found with url: " + url);
    }
    // Must stay after both checks: CacheFileIfNeed lists whatever exists at the cache path without
    // examining it again.
    engine().GetService<Storage>().Keep(partial);
}

void CachedVideo::OnFound() {
    // After a loss the index is 0, so with two or more files PlayNext moves to surface 1. Hiding
    // it here also covers an empty list, where PlayNext returns before reaching any handler.
    Handler(1).SetDisolve1();
    PlayNext();
    _isPlaying = true;
}

void CachedVideo::OnLost() {
    // Back to 0 so that the next OnFound begins the rotation from the same place.
    _currentFragment = 0;
    _isPlaying = false;
}

void CachedVideo::PlayNext() {
    // A restart still waiting from the last switch is cancelled, as it could otherwise restart a
    // surface that this switch brings to the front.
    if (_pendingRestart) {
        StopTask(*this, _pendingRestart);
        _pendingRestart = {};
    }
    _timer = 0;
    if (_cachedFiles.empty()) return;

    const int previous = _currentFragment;
    // Wraps at the end of the list: with three files, 2 is followed by (2 + 1) % 3 = 0. The empty
    // test above keeps the divisor from being zero.
    const int current = (previous + 1) % static_cast<int>(_cachedFiles.size());
    // These lookups throw on a missing surface, so all three come before the index or any surface
    // is changed.
    VideoPlayer& currentPlayer = Player(current);
    VideoPlayer& previousPlayer = Player(previous);
    DissolveHandler& handler = Handler(current);
    _currentFragment = current;

    // The current surface at z 0 covers the previous one at z 0.001.
    Tweening::LocalMoveZTo(currentPlayer.transform(), 0, 0)->Play();
    Tweening::LocalMoveZTo(previousPlayer.transform(), 0.001f, 0.1f)->Play();
    currentPlayer.setUrl(_cachedFiles[static_cast<std::size_t>(current)]);
    currentPlayer.Prepare();
    currentPlayer.Play();
    _pendingRestart = StartTask(*this, SetPrevious(previous));
    // Hides the new surface at once, so the previous one behind it stays in view until the
    // handler's startDelay has passed and the new picture forms over dissolveTime.
    handler.ReverseDissolve(handler.dissolveTime);
}

// Waits a second, then gives the previous surface its own file again and plays it. The list is
// read after the wait, so at() checks the index against its size at that moment.
ResumableTask CachedVideo::SetPrevious(int previous) {
    co_yield WaitForSeconds{1};
    VideoPlayer& player = Player(previous);
    player.setUrl(_cachedFiles.at(static_cast<std::size_t>(previous)));
    player.Play();
}

void CachedVideo::Update() {
    if (!_isPlaying) return;
    _timer += engine().time().deltaTime;
    // Time past the interval is dropped: a frame that takes the timer from 7.99 to 8.01 starts the
    // next count at 0, not 0.01.
    if (_timer >= kSwitchInterval) {
        PlayNext();
        _timer = 0;
    }
}

VideoPlayer& CachedVideo::Player(int index) const { return At(_videoPlayers, index, "video player"); }

DissolveHandler& CachedVideo::Handler(int index) const {
    return At(_dissolveHandlers, index, "dissolve handler");
}

Platform::ComponentType CachedVideo::Describe() {
    Platform::ComponentTable<CachedVideo> table(
        "CachedVideo", "downloads its fragments once and plays them on its surfaces in turn");
    // The surfaces reader below compares its count with _urls, so this field has to be read before
    // it.
    table.Add("urls", &CachedVideo::_urls);
    table.AddField(
        {"surfaces",
         [](const Platform::TypeNamer&) {
             return std::string("list of objects with a VideoPlayer and a DissolveHandler");
         },
         "required",
         {},
         [](CachedVideo& video, Platform::FieldReader& reader) {
             // Playlist position i plays on surface i, and finding a picture uses surface 1.
             const std::size_t count = reader.Size();
             if (count < 2) reader.Fail("needs at least two surfaces");
             // Spare surfaces are accepted: three fragments need three surfaces or more, while one
             // fragment still needs the two demanded above.
             if (count < video._urls.size())
                 reader.Fail("has " + std::to_string(count) + " surfaces for " +
                             std::to_string(video._urls.size()) +
                             " fragments: the playlist could outgrow them");
             reader.Each([&video](Platform::FieldReader& element) {
                 Platform::SceneObject& surface = element.Object();
                 auto* player = surface.GetComponent<Platform::VideoPlayer>();
                 auto* dissolve = surface.GetComponent<DissolveHandler>();
                 if (!player || !dissolve)
                     element.Fail("object '" + surface.name() +
                                  "' is no video surface (it needs a VideoPlayer and a DissolveHandler)");
                 // Both lists grow together and only after both parts are found, which keeps
                 // position i in each of them on the same surface.
                 video._videoPlayers.emplace_back(player);
                 video._dissolveHandlers.emplace_back(dissolve);
             });
         },
         [](const CachedVideo& video) { return std::to_string(video._videoPlayers.size()) + " surfaces"; },
         true,
         false});
    table.Add("BaseURL", &CachedVideo::BaseURL);
    return table;
}

} // namespace Zelvane::Calendar
