/*
 * Starts one child process per accepted URL and remembers its pid until the child has been
 * collected. Each Open collects exited children first, so finished openers do not pile up as
 * zombies while the app runs.
 */
#include "platform/browser/DesktopBrowserBackend.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/EngineLog.h"

extern char** environ;

namespace Zelvane::Platform {

DesktopBrowserBackend::~DesktopBrowserBackend() { ReapFinished(); }

void DesktopBrowserBackend::Open(const std::string& url) {
    ReapFinished();
    if (!IsOpenable(url)) {
        _log.Warning("Not opening \"" + url + "\": only http, https and mailto links are opened");
        return;
    }
    // argv takes writable char pointers, hence the local copies.
    std::string program = _opener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH for the program and returns the error number itself, so errno is
    // not consulted.
    const int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        _log.Error("Could not start " + _opener + " for \"" + url + "\": " + std::strerror(failed));
        return;
    }
    _running.push_back(pid);
}

void DesktopBrowserBackend::ReapFinished() {
    std::erase_if(_running, [](pid_t pid) {
        int status = 0;
        // With WNOHANG a result of 0 means the opener still runs and its pid stays listed; ECHILD
        // means there is no such child to wait for, so the pid is dropped.
        const pid_t result = waitpid(pid, &status, WNOHANG);
        return result == pid || (result < 0 && errno == ECHILD);
    });
}

} // namespace Zelvane::Platform
