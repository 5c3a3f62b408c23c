#pragma once
// A file or folder operation that the system refused; the message names the path.

#include "platform/core/Errors.h"

namespace Zelvane::Platform {

class IOException : public Exception {
public:
    using Exception::Exception;
    const char* KindName() const noexcept override { return "IOException"; }
};

} // namespace Zelvane::Platform
