#pragma once
// Where the browser service hands its URLs: the headless backend records them,
// the desktop backend asks the desktop's opener, the page's opens a new tab. The
// runnable chooses one.

#include <string>

namespace Zelvane::Platform {

class BrowserBackend {
public:
    virtual ~BrowserBackend() = default;
    virtual void Open(const std::string& url) = 0;

    // True for http:, https: and mailto: URLs without control characters: the only links a
    // backend that really opens them opens, since they come from authored content.
    static bool IsOpenable(const std::string& url);
};

} // namespace Zelvane::Platform
