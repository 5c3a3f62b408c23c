/*
 * Streams frames from a V4L2 camera through driver buffers mapped into this process. The
 * constructor opens the device, settles a pixel format, maps and queues the buffers and starts the
 * stream. Read then takes out the filled buffers, converts the newest into the caller's image and
 * queues it again. Release undoes as much of the set-up as was done, and serves both a failed
 * constructor and the destructor. Buffers circulate between driver and reader, so one that is
 * taken out has to go back or the driver runs short.
 */
#include "platform/vision/CameraDeviceSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/media/MediaException.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::Platform::Vision {

namespace {

// Only a request: the driver may grant another number, and the set-up loop goes by what it grants.
constexpr std::uint32_t kBufferCount = 4;
constexpr int kFrameTimeoutMs = 5000; // a camera that sends nothing this long has stopped

// An ioctl that a signal may interrupt, tried again until it is not.
int Control(int fd, unsigned long request, void* argument) {
    int result;
    do result = ::ioctl(fd, request, argument);
    while (result == -1 && errno == EINTR);
    return result;
}

} // namespace

CameraDeviceSource::CameraDeviceSource(const std::string& device) : _device(device) {
    if (!std::filesystem::exists(device)) throw VisionException("Camera device '" + device + "' not found");
    // Always throws, so the checks below need no return after it.
    const auto fail = [&](const std::string& why) {
        throw VisionException("Cannot open camera device '" + device + "': " + why);
    };
    // Non-blocking, so that Read can empty the queue until EAGAIN instead of hanging once no frame
    // is left; the waiting is done by poll.
    _fd = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (_fd < 0) fail(std::strerror(errno));
    // A constructor that throws gets no destructor call, so the descriptor and mappings made so
    // far are released in the catch below.
    try {
        v4l2_capability capability{};
        if (Control(_fd, VIDIOC_QUERYCAP, &capability) < 0) fail("not a video device");
        // device_caps describes this device node, while capabilities covers the whole device,
        // which may have other nodes; the narrower set is used where the driver fills it in.
        const std::uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps
                                                                                    : capability.capabilities;
        // Tested before the general check below, which would also catch such a camera but with a
        // less exact message.
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_VIDEO_CAPTURE_MPLANE))
            fail("it captures through V4L2's multi-planar interface, which is not read here");
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE)) fail("not a video capture device");
        if (!(caps & V4L2_CAP_STREAMING)) fail("it cannot stream frames");

        std::vector<std::uint32_t> offered;
        v4l2_fmtdesc description{};
        description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // Starts at index 0 and ends when the driver refuses an index past its last format.
        while (Control(_fd, VIDIOC_ENUM_FMT, &description) == 0) {
            offered.push_back(description.pixelformat);
            ++description.index;
        }
        const std::optional<std::uint32_t> chosen = CameraPixels::Choose(offered);
        if (!chosen) {
            std::string names;
            for (const std::uint32_t code : offered)
                names += (names.empty() ? "" : ", ") + CameraPixels::Name(code);
            fail("it offers " + (names.empty() ? std::string("no pixel format") : names) +
                 ", none of the formats read here");
        }

        // At the size the camera is set to, in the chosen format.
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // The current format is read first so that the size already set is kept and just the pixel
        // format and field order are changed.
        if (Control(_fd, VIDIOC_G_FMT, &format) < 0) fail("its format cannot be read");
        format.fmt.pix.pixelformat = *chosen;
        format.fmt.pix.field = V4L2_FIELD_NONE;
        // The driver may adjust the values rather than refuse them, so size, pixel format and row
        // stride are taken from the structure after this call.
        if (Control(_fd, VIDIOC_S_FMT, &format) < 0) fail("it refuses " + CameraPixels::Name(*chosen));
        const auto width = static_cast<int>(format.fmt.pix.width);
        const auto height = static_cast<int>(format.fmt.pix.height);
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
            fail("it sends frames of " + std::to_string(width) + " x " + std::to_string(height));
        _pixels = std::make_unique<CameraPixels>(format.fmt.pix.pixelformat, width, height,
                                                 static_cast<int>(format.fmt.pix.bytesperline));

        v4l2_requestbuffers request{};
        request.count = kBufferCount;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        // The driver writes the number of buffers it granted into request.count.
        if (Control(_fd, VIDIOC_REQBUFS, &request) < 0 || request.count == 0)
            fail("it gives no frame buffers");
        for (std::uint32_t i = 0; i < request.count; ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (Control(_fd, VIDIOC_QUERYBUF, &buffer) < 0) fail("its frame buffers cannot be mapped");
            void* start =
                ::mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, _fd, buffer.m.offset);
            if (start == MAP_FAILED) fail("its frame buffers cannot be mapped");
            // Recorded before it is queued, so that Release unmaps it if queueing fails.
            _buffers.push_back({start, buffer.length});
            if (Control(_fd, VIDIOC_QBUF, &buffer) < 0) fail("its frame buffers cannot be queued");
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Control(_fd, VIDIOC_STREAMON, &type) < 0)
            fail(std::string("it does not start: ") + std::strerror(errno));
        // Set only after the stream has started, so Release does not stop one that never ran.
        _streaming = true;
    } catch (...) {
        Release();
        throw;
    }
    _start = std::chrono::steady_clock::now();
}

CameraDeviceSource::~CameraDeviceSource() { Release(); }

// The stream stops before its buffers are unmapped and the descriptor closes last. Each step
// resets its state, so a second call does nothing.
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

// A live camera has no last frame, so this returns true or throws: UnreadableFrame for one bad
// picture, VisionException when the camera has stopped.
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
        // A signal cut the wait short; it begins again with the full timeout.
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) stopped("none for " + std::to_string(kFrameTimeoutMs / 1000) + " s");
        if (polled < 0 || (ready.revents & (POLLERR | POLLHUP | POLLNVAL))) stopped("the device went away");
        // Empties the queue, keeping the latest buffer. With three waiting, the first two go back
        // to the driver and the third stays in newest.
        while (true) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            if (Control(_fd, VIDIOC_DQBUF, &buffer) < 0) {
                // The queue is empty: the outer loop ends if a frame is in hand, else it polls
                // again.
                if (errno == EAGAIN) break;
                stopped(std::strerror(errno));
            }
            // The older buffer goes back only once a newer one has replaced it, so a frame is not
            // given up for nothing.
            if (have && Control(_fd, VIDIOC_QBUF, &newest) < 0) stopped(std::strerror(errno));
            newest = buffer;
            have = true;
        }
    }
    if (newest.index >= _buffers.size()) stopped("a frame buffer it never gave");
    const Buffer& buffer = _buffers[newest.index];
    try {
        // The smaller of the two lengths keeps the conversion inside the mapping, whatever size
        // the driver reports.
        _pixels->Convert(static_cast<const std::uint8_t*>(buffer.start),
                         std::min<std::size_t>(newest.bytesused, buffer.length), frame.image);
    } catch (const MediaException& error) {
        // The buffer goes back before the throw, so the caller can skip this frame and call Read
        // again.
        Control(_fd, VIDIOC_QBUF, &newest);
        throw UnreadableFrame("Camera device '" + _device +
                              "' sent a frame that cannot be read: " + error.what());
    }
    // Queued only after the conversion, as the driver may overwrite the buffer from here on.
    if (Control(_fd, VIDIOC_QBUF, &newest) < 0) stopped(std::strerror(errno));
    // Counts delivered frames; unreadable ones and older ones passed over take no number.
    frame.index = _index++;
    frame.timestamp = std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    return true;
}

} // namespace Zelvane::Platform::Vision
