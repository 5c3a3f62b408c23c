#pragma once
// Decodes pictures that come one JPEG each, as a camera sends them in its MJPEG
// mode (often without the Huffman tables, which a full decoder supplies), into BGR rows.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/media/BgrPictures.h"

namespace Zelvane::Platform {

class JpegPictures {
public:
    // Throws MediaException when no JPEG decoder can be had.
    JpegPictures();
    ~JpegPictures();
    JpegPictures(const JpegPictures&) = delete;
    JpegPictures& operator=(const JpegPictures&) = delete;

    // Throws MediaException when `bytes` is no picture this decoder reads.
    void Decode(const std::uint8_t* bytes, std::size_t size, const BgrTarget& into);

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Zelvane::Platform
