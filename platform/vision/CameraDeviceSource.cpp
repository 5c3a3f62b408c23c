#include "platform/vision/CameraDeviceSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <opencv2/imgproc.hpp>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/media/JpegPictures.h"
#include "platform/media/MediaException.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

namespace {

constexpr int kBufferCount = 4;
constexpr int kFrameTimeoutMs = 5000; // a camera that sends nothing this long has stopped

struct PixelFormat {
    std::uint32_t code;
    const char* name;
};

// Raw formats convert in one step; a compressed one last, as it costs a decode.
constexpr PixelFormat kFormats[] = {
    {V4L2_PIX_FMT_YUYV, "YUYV"},   {V4L2_PIX_FMT_UYVY, "UYVY"},  {V4L2_PIX_FMT_NV12, "NV12"},
    {V4L2_PIX_FMT_NV21, "NV21"},   {V4L2_PIX_FMT_YUV420, "YU12"}, {V4L2_PIX_FMT_BGR24, "BGR3"},
    {V4L2_PIX_FMT_RGB24, "RGB3"},  {V4L2_PIX_FMT_GREY, "GREY"},  {V4L2_PIX_FMT_MJPEG, "MJPG"},
    {V4L2_PIX_FMT_JPEG, "JPEG"},
};

std::string FourCc(std::uint32_t code) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((code >> (8 * i)) & 0xff);
    return text;
}

// An ioctl that a signal may interrupt, tried again until it is not.
int Control(int fd, unsigned long request, void* argument) {
    int result;
    do result = ::ioctl(fd, request, argument);
    while (result == -1 && errno == EINTR);
    return result;
}

} // namespace

const std::vector<std::string>& CameraDeviceSource::Formats() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const PixelFormat& format : kFormats) list.emplace_back(format.name);
        return list;
    }();
    return names;
}

CameraDeviceSource::CameraDeviceSource(const std::string& device) : _device(device) {
    if (!std::filesystem::exists(device)) throw VisionException("Camera device '" + device + "' not found");
    const auto fail = [&](const std::string& why) {
        throw VisionException("Cannot open camera device '" + device + "': " + why);
    };
    _fd = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (_fd < 0) fail(std::strerror(errno));
    try {
        v4l2_capability capability{};
        if (Control(_fd, VIDIOC_QUERYCAP, &capability) < 0) fail("not a video device");
        const std::uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps
                                                                                     : capability.capabilities;
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE)) fail("not a video capture device");
        if (!(caps & V4L2_CAP_STREAMING)) fail("it cannot stream frames");

        std::vector<std::uint32_t> offered;
        v4l2_fmtdesc description{};
        description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        while (Control(_fd, VIDIOC_ENUM_FMT, &description) == 0) {
            offered.push_back(description.pixelformat);
            ++description.index;
        }
        const PixelFormat* chosen = std::find_if(std::begin(kFormats), std::end(kFormats), [&](const PixelFormat& f) {
            return std::find(offered.begin(), offered.end(), f.code) != offered.end();
        });
        if (chosen == std::end(kFormats)) {
            std::string names;
            for (const std::uint32_t code : offered) names += (names.empty() ? "" : ", ") + FourCc(code);
            fail("it offers " + (names.empty() ? std::string("no pixel format") : names) +
                 ", none of the formats read here");
        }

        // At the size the camera is set to, in the chosen format.
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Control(_fd, VIDIOC_G_FMT, &format) < 0) fail("its format cannot be read");
        format.fmt.pix.pixelformat = chosen->code;
        format.fmt.pix.field = V4L2_FIELD_NONE;
        if (Control(_fd, VIDIOC_S_FMT, &format) < 0) fail(std::string("it refuses ") + chosen->name);
        _format = format.fmt.pix.pixelformat;
        _width = static_cast<int>(format.fmt.pix.width);
        _height = static_cast<int>(format.fmt.pix.height);
        _stride = static_cast<int>(format.fmt.pix.bytesperline);
        if (_width <= 0 || _height <= 0 || _width > 8192 || _height > 8192)
            fail("it sends frames of " + std::to_string(_width) + " x " + std::to_string(_height));
        if (_format == V4L2_PIX_FMT_MJPEG || _format == V4L2_PIX_FMT_JPEG) _jpeg = std::make_unique<JpegPictures>();

        v4l2_requestbuffers request{};
        request.count = kBufferCount;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        if (Control(_fd, VIDIOC_REQBUFS, &request) < 0 || request.count == 0) fail("it gives no frame buffers");
        for (std::uint32_t i = 0; i < request.count; ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (Control(_fd, VIDIOC_QUERYBUF, &buffer) < 0) fail("its frame buffers cannot be mapped");
            void* start = ::mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, _fd, buffer.m.offset);
            if (start == MAP_FAILED) fail("its frame buffers cannot be mapped");
            _buffers.push_back({start, buffer.length});
            if (Control(_fd, VIDIOC_QBUF, &buffer) < 0) fail("its frame buffers cannot be queued");
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Control(_fd, VIDIOC_STREAMON, &type) < 0) fail(std::string("it does not start: ") + std::strerror(errno));
        _streaming = true;
    } catch (...) {
        Release();
        throw;
    }
    _start = std::chrono::steady_clock::now();
}

CameraDeviceSource::~CameraDeviceSource() { Release(); }

void CameraDeviceSource::Release() {
    if (_streaming) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        Control(_fd, VIDIOC_STREAMOFF, &type);
        _streaming = false;
    }
    for (const Buffer& buffer : _buffers) ::munmap(buffer.start, buffer.length);
    _buffers.clear();
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

bool CameraDeviceSource::Read(Frame& frame) {
    const auto stopped = [&](const std::string& why) {
        throw VisionException("Camera device '" + _device + "' stopped delivering frames (" + why + ")");
    };
    // The newest frame: any older ones waiting are handed straight back.
    v4l2_buffer newest{};
    bool have = false;
    while (!have) {
        pollfd ready{_fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, kFrameTimeoutMs);
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) stopped("none for " + std::to_string(kFrameTimeoutMs / 1000) + " s");
        if (polled < 0 || (ready.revents & (POLLERR | POLLHUP | POLLNVAL))) stopped("the device went away");
        while (true) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            if (Control(_fd, VIDIOC_DQBUF, &buffer) < 0) {
                if (errno == EAGAIN) break;
                stopped(std::strerror(errno));
            }
            if (have && Control(_fd, VIDIOC_QBUF, &newest) < 0) stopped(std::strerror(errno));
            newest = buffer;
            have = true;
        }
    }
    try {
        if (newest.index >= _buffers.size()) stopped("a frame buffer it never gave");
        Convert(_buffers[newest.index], std::min<std::size_t>(newest.bytesused, _buffers[newest.index].length),
                frame);
    } catch (const MediaException& error) {
        Control(_fd, VIDIOC_QBUF, &newest);
        throw UnreadableFrame("Camera device '" + _device + "' sent a frame that cannot be read: " + error.what());
    }
    if (Control(_fd, VIDIOC_QBUF, &newest) < 0) stopped(std::strerror(errno));
    frame.index = _index++;
    frame.timestamp = std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    return true;
}

void CameraDeviceSource::Convert(const Buffer& buffer, std::size_t used, Frame& frame) {
    const auto* bytes = static_cast<const std::uint8_t*>(buffer.start);
    if (_jpeg) {
        _jpeg->Decode(bytes, used, [&](int width, int height) {
            _picture.create(height + 1, width, CV_8UC3);
            return _picture.data;
        });
        frame.image = _picture.rowRange(0, _picture.rows - 1);
        return;
    }
    // Packed formats are read in place, each row `_stride` bytes apart.
    const auto wrap = [&](int rows, int type, std::size_t step) {
        if (step * static_cast<std::size_t>(rows) > used) throw MediaException("a frame shorter than its size");
        return cv::Mat(rows, _width, type, const_cast<std::uint8_t*>(bytes), step);
    };
    const std::size_t stride = static_cast<std::size_t>(_stride);
    switch (_format) {
    case V4L2_PIX_FMT_YUYV:
        cv::cvtColor(wrap(_height, CV_8UC2, stride), frame.image, cv::COLOR_YUV2BGR_YUYV);
        break;
    case V4L2_PIX_FMT_UYVY:
        cv::cvtColor(wrap(_height, CV_8UC2, stride), frame.image, cv::COLOR_YUV2BGR_UYVY);
        break;
    case V4L2_PIX_FMT_NV12:
        cv::cvtColor(wrap(_height * 3 / 2, CV_8UC1, stride), frame.image, cv::COLOR_YUV2BGR_NV12);
        break;
    case V4L2_PIX_FMT_NV21:
        cv::cvtColor(wrap(_height * 3 / 2, CV_8UC1, stride), frame.image, cv::COLOR_YUV2BGR_NV21);
        break;
    case V4L2_PIX_FMT_YUV420: // its colour planes' rows are half as long: only tight rows are read
        if (stride != static_cast<std::size_t>(_width)) throw MediaException("planes with padded rows");
        cv::cvtColor(wrap(_height * 3 / 2, CV_8UC1, stride), frame.image, cv::COLOR_YUV2BGR_I420);
        break;
    case V4L2_PIX_FMT_BGR24:
        wrap(_height, CV_8UC3, stride).copyTo(frame.image);
        break;
    case V4L2_PIX_FMT_RGB24:
        cv::cvtColor(wrap(_height, CV_8UC3, stride), frame.image, cv::COLOR_RGB2BGR);
        break;
    default: // GREY
        cv::cvtColor(wrap(_height, CV_8UC1, stride), frame.image, cv::COLOR_GRAY2BGR);
    }
}

} // namespace Zelvane::Platform::Vision
