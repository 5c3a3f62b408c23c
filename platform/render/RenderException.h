#pragma once
// Drawing cannot be set up or fails: no graphics display, a shader that does not compile, an image that
// cannot be read or written.

#include "platform/core/Errors.h"

namespace Zelvane::Platform::Render {

class RenderException : public Exception {
public:
    using Exception::Exception;
    const char* KindName() const noexcept override { return "RenderException"; }
};

} // namespace Zelvane::Platform::Render
