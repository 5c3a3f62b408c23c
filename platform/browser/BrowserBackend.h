#pragma once
// Where the browser service hands its URLs: the headless backend records them,
// the desktop backend asks the desktop's opener. The runnable chooses one.

#include <string>

namespace Zelvane::Platform {

class BrowserBackend {
public:
    virtual ~BrowserBackend() = default;
    virtual void Open(const std::string& url) = 0;
};

} // namespace Zelvane::Platform
