// The browser plays the videos: each decoder is a muted <video> element of the
// page, fed the file's bytes from the page's file system, kept playing at the
// player's time (seeking only when it drifts), and its picture goes straight
// into the renderer's texture (VideoFrame::browserElement). Until the element
// has its first picture the frame is empty (0 × 0): nothing is drawn from it.

#include "platform/media/VideoDecoder.h"

#include <cmath>

#include <emscripten.h>

#include "platform/media/MediaException.h"
#include "platform/media/MediaProbe.h"

namespace Zelvane::Platform {

namespace {

// clang-format off
EM_JS(int, ZelvaneVideoOpen, (const char* path), {
    const videos = Module.zelvaneVideos || (Module.zelvaneVideos = {next: 1, all: new Map()});
    const id = videos.next++;
    let bytes;
    try {
        bytes = FS.readFile(UTF8ToString(path));
    } catch (error) {
        return 0;
    }
    const video = document.createElement('video');
    const entry = {video, url: URL.createObjectURL(new Blob([bytes], {type: 'video/mp4'})), error: "", shown: 0};
    // Counts the pictures the element has shown, so one is uploaded only once.
    const count = () => {
        entry.shown += 1;
        if (videos.all.has(id)) video.requestVideoFrameCallback(count);
    };
    video.requestVideoFrameCallback(count);
    video.muted = true;
    video.playsInline = true;
    video.preload = 'auto';
    video.addEventListener('error', () => {
        entry.error = video.error ? (video.error.message || 'error ' + video.error.code) : 'error';
    });
    video.src = entry.url;
    videos.all.set(id, entry);
    return id;
});

// width, height, duration (0 until known), how many pictures it has shown (0: none yet); the error
// text, if any, in `error`.
EM_JS(void, ZelvaneVideoState, (int id, double* out, char* error, int errorSize), {
    if (HEAPU8.buffer !== wasmMemory.buffer) updateGlobalBufferAndViews(wasmMemory.buffer);
    const entry = Module.zelvaneVideos.all.get(id);
    const video = entry.video;
    const known = video.readyState >= 1 && isFinite(video.duration);
    HEAPF64[(out >> 3) + 0] = video.videoWidth;
    HEAPF64[(out >> 3) + 1] = video.videoHeight;
    HEAPF64[(out >> 3) + 2] = known ? video.duration : 0;
    HEAPF64[(out >> 3) + 3] = video.readyState >= 2 ? Math.max(entry.shown, 1) : 0;
    stringToUTF8(entry.error, error, errorSize);
});

// Keeps the element at `seconds` of its clip: playing while the time moves on, paused while it stands.
EM_JS(void, ZelvaneVideoFollow, (int id, double seconds, int moving, int loop), {
    const video = Module.zelvaneVideos.all.get(id).video;
    video.loop = !!loop;
    if (Math.abs(video.currentTime - seconds) > 0.25) video.currentTime = seconds;
    if (moving && video.paused && !video.ended) video.play().catch(() => {});
    if (!moving && !video.paused) video.pause();
});

EM_JS(void, ZelvaneVideoClose, (int id), {
    const videos = Module.zelvaneVideos;
    const entry = videos.all.get(id);
    entry.video.pause();
    entry.video.removeAttribute('src');
    entry.video.load();
    URL.revokeObjectURL(entry.url);
    videos.all.delete(id);
});
// clang-format on

} // namespace

struct VideoDecoder::State {
    int element = 0;
    double width = 0, height = 0, length = 0;
    VideoFrame frame;
    double lastSeconds = -1;

    void Refresh(const std::string& path) {
        double values[4] = {};
        char error[256] = {};
        ZelvaneVideoState(element, values, error, sizeof error);
        if (error[0]) throw MediaException(path + ": the browser cannot play it: " + error);
        width = values[0];
        height = values[1];
        length = values[2];
        frame.width = values[3] > 0 ? static_cast<int>(width) : 0;
        frame.height = values[3] > 0 ? static_cast<int>(height) : 0;
        // A new picture on show is a new frame for the renderer; one still on show is not uploaded again.
        frame.serial = static_cast<std::uint64_t>(values[3]);
    }
};

VideoDecoder::VideoDecoder(std::string path) : _path(std::move(path)), _state(std::make_unique<State>()) {
    // Refused as the desktop's decoder refuses it, before the page is asked to play it.
    if (const std::string why = WhyNotPlayableFile(_path); !why.empty())
        throw MediaException(_path + ": " + why);
    _state->element = ZelvaneVideoOpen(_path.c_str());
    if (!_state->element) throw MediaException(_path + ": cannot be read");
    _state->frame.browserElement = _state->element;
}

VideoDecoder::~VideoDecoder() {
    if (_state && _state->element) ZelvaneVideoClose(_state->element);
}

int VideoDecoder::width() const {
    _state->Refresh(_path);
    return static_cast<int>(_state->width);
}

int VideoDecoder::height() const {
    _state->Refresh(_path);
    return static_cast<int>(_state->height);
}

double VideoDecoder::length() const {
    _state->Refresh(_path);
    // Not known yet: as long as it may be, so the movie is not taken to have ended.
    return _state->length > 0 ? _state->length : INFINITY;
}

const VideoFrame& VideoDecoder::FrameAt(double seconds, bool loop) {
    State& state = *_state;
    state.Refresh(_path);
    double at = std::max(seconds, 0.0);
    if (state.length > 0) at = loop ? std::fmod(at, state.length) : std::min(at, state.length);
    const bool moving = seconds != state.lastSeconds;
    state.lastSeconds = seconds;
    ZelvaneVideoFollow(state.element, at, moving ? 1 : 0, loop ? 1 : 0);
    state.frame.time = at;
    return state.frame;
}

} // namespace Zelvane::Platform
