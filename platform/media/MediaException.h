#pragma once
// A media file that cannot be opened, decoded or written: the message names the file.

#include "platform/core/Errors.h"

namespace Zelvane::Platform {

class MediaException : public Exception {
public:
    using Exception::Exception;
    const char* KindName() const noexcept override { return "MediaException"; }
};

} // namespace Zelvane::Platform
