#pragma once
// Opens links from the page in a new tab of the browser (window.open, without
// handing the new page a way back to this one). Any other kind of URL is refused
// with a warning in the engine log, as on the desktop. (Whether the browser let
// the tab open cannot be known: it hands back no window to a tab without opener.)

#include <string>

#include "platform/browser/BrowserBackend.h"

namespace Zelvane::Platform {

class EngineLog;

class PageBrowserBackend : public BrowserBackend {
public:
    explicit PageBrowserBackend(EngineLog& log) : _log(log) {}

    void Open(const std::string& url) override;

private:
    EngineLog& _log;
};

} // namespace Zelvane::Platform
