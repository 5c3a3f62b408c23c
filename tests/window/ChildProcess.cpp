/*
 * Starts a program with a chosen environment and its output sent to files, then polls for its end.
 * The constructor spawns the child, WaitFor reaps it and remembers the exit code, and the
 * destructor kills and reaps a child that was not yet reaped. That stored code is what tells both
 * whether the process identifier still belongs to the child.
 */
#include "window/ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace WindowTesting {

std::vector<std::string> Environment(const std::map<std::string, std::string>& set,
                                     const std::vector<std::string>& unset) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        const std::string name = line.substr(0, line.find('='));
        // Inherited entries that are about to be replaced are dropped here, so a name does not
        // appear twice in the result.
        if (set.count(name) || std::find(unset.begin(), unset.end(), name) != unset.end()) continue;
        result.push_back(line);
    }
    for (const auto& [name, value] : set) result.push_back(name + "=" + value);
    return result;
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, const std::filesystem::path& out,
                           const std::filesystem::path& err) {
    // These arrays only borrow the callers' strings, which outlive the spawn call; both must end
    // with a null pointer.
    std::vector<char*> argv, envp;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The error number is the return value, not errno, and is kept so that the file actions are
    // released before a possible throw.
    const int failed = posix_spawnp(&_pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0)
        throw std::runtime_error("cannot start " + arguments.front() + ": " + std::strerror(failed));
}

ChildProcess::~ChildProcess() {
    // Already reaped: the system may have given the identifier to another process, which must not
    // be killed.
    if (_code) return;
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, nullptr, 0);
}

std::optional<int> ChildProcess::WaitFor(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!_code) {
        int status = 0;
        // Looks before checking the deadline, so WaitFor(0) still notices a child that has ended.
        // A child can be reaped only once, hence the stored code; one killed by SIGKILL, signal 9,
        // gives 137.
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return _code;
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace WindowTesting
