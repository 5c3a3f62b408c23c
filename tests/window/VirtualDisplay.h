#pragma once
// A virtual X server (Xvfb) of the test's own, on a display number the server
// picks as free, stopped when the test lets go of it.

#include <optional>
#include <string>

#include <sys/types.h>

namespace WindowTesting {

class VirtualDisplay {
public:
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Why no server runs (not installed, failed to start), or nothing when it does.
    const std::optional<std::string>& failure() const { return _failure; }
    // ":N", for DISPLAY.
    const std::string& name() const { return _name; }

private:
    pid_t _pid = 0;
    std::string _name;
    std::optional<std::string> _failure;
};

} // namespace WindowTesting
