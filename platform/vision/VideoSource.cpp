#include "platform/vision/VideoSource.h"

#include <thread>

#include "platform/media/MediaException.h"
#include "platform/media/VideoStream.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

namespace {

// Decodes the next picture into `picture` (a row more than it shows, as swscale may write past the last).
bool ReadPicture(VideoStream& stream, cv::Mat& picture, cv::Mat& shown, double& seconds) {
    const bool read = stream.Read(
        [&](int width, int height) {
            picture.create(height + 1, width, CV_8UC3);
            return picture.data;
        },
        seconds);
    if (read) shown = picture.rowRange(0, picture.rows - 1);
    return read;
}

// The reader's message without the source it starts with, which ours names already.
std::string Reason(const MediaException& error, const std::string& source) {
    const std::string text = error.what();
    return text.rfind(source + ": ", 0) == 0 ? text.substr(source.size() + 2) : text;
}

} // namespace

VideoSource::VideoSource(const std::string& source)
    : _source(source), _live(VideoStream::IsNetworkAddress(source)) {
    if (!_live && !std::filesystem::is_regular_file(source))
        throw VisionException("Video file '" + source + "' not found");
    cv::Mat first;
    try {
        _stream = std::make_unique<VideoStream>(source,
                                                _live ? VideoStream::Kind::Network : VideoStream::Kind::File);
        if (!ReadPicture(*_stream, _picture, first, _firstSeconds))
            throw MediaException(source + ": has no pictures");
        _seconds = _firstSeconds;
    } catch (const MediaException& error) {
        throw VisionException(std::string(_live ? "Cannot read stream '" : "Cannot read video file '") +
                              source + "': " + Reason(error, source));
    }
    _firstWaiting = true;
    _frameRate = _stream->frameRate().value_or(30);
    _frames = _stream->frameCount();
    _start = std::chrono::steady_clock::now();
}

VideoSource::~VideoSource() = default;

bool VideoSource::Read(Frame& frame) {
    if (_firstWaiting) {
        _firstWaiting = false;
        frame.image = _picture.rowRange(0, _picture.rows - 1);
    } else {
        try {
            if (!ReadPicture(*_stream, _picture, frame.image, _seconds)) return false;
        } catch (const MediaException& error) {
            throw VisionException("Cannot read " + Describe() + " on: " + Reason(error, _source));
        }
    }
    frame.index = _index++;
    if (!_live) {
        frame.timestamp = static_cast<double>(frame.index) / _frameRate;
        return true;
    }
    // In real time: a stream of a recording (a file on a web server) arrives faster than it plays.
    const auto played = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(_seconds - _firstSeconds));
    const auto now = std::chrono::steady_clock::now();
    if (_start + played > now + std::chrono::seconds(1))
        _start = now - played; // the stream's times jumped ahead: they start again from here
    std::this_thread::sleep_until(_start + played);
    frame.timestamp = std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    return true;
}

} // namespace Zelvane::Platform::Vision
