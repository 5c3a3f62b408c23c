/*
 * Starts an Xvfb child process in the constructor and terminates and reaps it in the destructor.
 * The constructor blocks until the server writes its display number to a pipe, which becomes the
 * name; on any error it records a failure instead of throwing, so callers check that first.
 */
#include "window/VirtualDisplay.h"

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace WindowTesting {

namespace {
constexpr int kStartTimeoutMs = 20000;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    // -displayfd: the server takes the first free display number and writes it to the pipe when ready.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        _failure = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    const std::vector<std::string> arguments = {
        "Xvfb",      "-displayfd", std::to_string(pipeEnds[1]),
        "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
        "-nolisten", "tcp",        "-noreset"};
    // These pointers borrow from the strings in arguments, which must stay alive and unmodified
    // until the spawn call.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addclose(&files, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&_pid, "Xvfb", &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    ::close(pipeEnds[1]);
    if (failed != 0) {
        ::close(pipeEnds[0]);
        // Zero means no child: the destructor would otherwise signal a pid that was never started,
        // and kill with 0 hits the caller's whole process group.
        _pid = 0;
        _failure = std::string("Xvfb cannot be started: ") + std::strerror(failed);
        return;
    }
    std::string number;
    pollfd ready{pipeEnds[0], POLLIN, 0};
    // The number may arrive in pieces, so read up to the newline. With the parent's write end
    // closed, a server that exits early gives end of file here. The timeout applies to each wait.
    while (number.find('\n') == std::string::npos && ::poll(&ready, 1, kStartTimeoutMs) > 0) {
        char buffer[16];
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    if (number.find('\n') == std::string::npos) {
        // _pid stays set, so the destructor still stops this child.
        _failure = "Xvfb did not report a display within " + std::to_string(kStartTimeoutMs / 1000) + " s";
        return;
    }
    // "99\n" gives ":99".
    _name = ":" + number.substr(0, number.find('\n'));
}

VirtualDisplay::~VirtualDisplay() {
    if (_pid == 0) return;
    ::kill(_pid, SIGTERM);
    ::waitpid(_pid, nullptr, 0);
}

} // namespace WindowTesting
