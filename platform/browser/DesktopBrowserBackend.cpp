/*
 * Checks a URL, then starts the opener as a child process with the URL as its single argument.
 * Open does not wait for the child but remembers its process id. Finished children are collected
 * at the next Open and on destruction, so they do not pile up as zombies.
 */
#include "platform/browser/DesktopBrowserBackend.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/EngineLog.h"

extern char** environ;

namespace Zelvane::Platform {

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    // The length test comes first because std::equal reads as many characters of the text as the
    // prefix has.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values, which a plain char can hold.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

DesktopBrowserBackend::~DesktopBrowserBackend() { ReapFinished(); }

bool DesktopBrowserBackend::IsOpenable(const std::string& url) {
    const bool control = std::any_of(url.begin(), url.end(),
                                     [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; });
    if (control) return false;
    return (StartsWithNoCase(url, "http://") && url.size() > 7) ||
           (StartsWithNoCase(url, "https://") && url.size() > 8) ||
           (StartsWithNoCase(url, "mailto:") && url.size() > 7);
}

void DesktopBrowserBackend::Open(const std::string& url) {
    ReapFinished();
    if (!IsOpenable(url)) {
        _log.Warning("Not opening \"" + url + "\": only http, https and mailto links are opened");
        return;
    }
    // The argument vector needs writable strings, so both are copied.
    std::string program = _opener;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno; a program name without a slash is searched
    // for in PATH.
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
        // WNOHANG makes this return 0 for a child that is still running, which keeps it in the
        // list.
        const pid_t result = waitpid(pid, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, so its id is dropped too.
        return result == pid || (result < 0 && errno == ECHILD);
    });
}

} // namespace Zelvane::Platform
