#pragma once
// A program the test starts, with its output in files the test reads while it
// runs; killed and reaped when the test lets go of it.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace WindowTesting {

// This process's environment with `set` set and `unset` removed.
std::vector<std::string> Environment(const std::map<std::string, std::string>& set,
                                     const std::vector<std::string>& unset = {});

class ChildProcess {
public:
    // Runs `arguments` (the program first, looked up on PATH), its standard output and
    // error into `out` and `err`; throws std::runtime_error when it cannot be started.
    ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                 const std::filesystem::path& out, const std::filesystem::path& err);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return _pid; }
    // The exit code once it ended within `seconds` (128 + N for a signal N), else nothing.
    std::optional<int> WaitFor(double seconds);

private:
    pid_t _pid = 0;
    std::optional<int> _code;
};

// The whole text of a file, or empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

} // namespace WindowTesting
