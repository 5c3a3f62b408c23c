#pragma once
// Reads drawn frames back as YUV 4:2:0 pictures without waiting for them. A
// last pass on the GPU converts the frame (turning it top row first on the way,
// odd sizes one pixel smaller) into its two planes laid end to end, four bytes a
// texel, and the read goes into one of a few pixel buffers; a picture is handed
// out when the frames after it are on their way, so drawing, reading and what
// the caller does with a picture overlap. (Mesa's software renderer does the
// read itself at the call, after the frame's drawing; the conversion still runs
// on its threads.) Nothing is allocated per frame.

#include <array>
#include <memory>
#include <vector>

#include <GLES3/gl3.h>

#include "platform/media/YuvPicture.h"
#include "platform/render/GlObjects.h"

namespace Zelvane::Platform::Render {

class RenderResources;

struct ReadPicture {
    YuvPicture picture;
    double stamp = 0; // the caller's, given with its frame
};

class FrameReadback {
public:
    static constexpr int kInFlight = 3;

    // Needs the context current, as every call does.
    explicit FrameReadback(RenderResources& resources);
    ~FrameReadback();
    FrameReadback(const FrameReadback&) = delete;
    FrameReadback& operator=(const FrameReadback&) = delete;

    // Starts reading `frame`. Once kInFlight frames are being read, returns the oldest one's picture (of
    // the frame given kInFlight - 1 calls before); null before. A picture stays valid until the next call.
    const ReadPicture* Read(const RenderTarget& frame, double stamp);
    // After the last frame: the pictures still being read, oldest first, one a call; null when none is left.
    const ReadPicture* Drain();

private:
    struct Slot {
        GLuint buffer = 0;
        GLsizeiptr bytes = 0;
        GLsync fence = nullptr;
        YuvPicture layout;            // its planes' pointers unset until it is mapped
        std::size_t chromaOffset = 0; // in the buffer, after the luma
        double stamp = 0;
    };

    void Convert(const RenderTarget& frame, Slot& slot, double stamp);
    const ReadPicture* MapOldest();
    void GiveBack();

    RenderResources& _resources;
    std::unique_ptr<ShaderProgram> _luma, _chroma;
    GLuint _framebuffer = 0;
    GlTexture _planes; // the planes end to end, four bytes a texel
    std::array<Slot, kInFlight> _slots;
    int _oldest = 0;
    int _reading = 0;
    int _mapped = -1; // the slot whose picture was handed out
    ReadPicture _handed;
    std::vector<std::uint8_t> _copy; // where a backend that cannot map a buffer copies it
};

} // namespace Zelvane::Platform::Render
