#pragma once
// Opens web and mail links with the desktop's opener (xdg-open), started
// directly with an argument vector, never through a shell. Any other kind of
// URL is refused with a warning in the engine log: links come from authored
// content and must not start local programs or open local files.

#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/browser/BrowserBackend.h"

namespace Zelvane::Platform {

class EngineLog;

class DesktopBrowserBackend : public BrowserBackend {
public:
    explicit DesktopBrowserBackend(EngineLog& log, std::string opener = "xdg-open")
        : _log(log), _opener(std::move(opener)) {}
    ~DesktopBrowserBackend() override;

    void Open(const std::string& url) override;

private:
    // Collects openers that have exited, without waiting for running ones.
    void ReapFinished();

    EngineLog& _log;
    std::string _opener;
    std::vector<pid_t> _running;
};

} // namespace Zelvane::Platform
