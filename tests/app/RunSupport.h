#pragma once
// Runs `zelvane run` in the test's process and reads its JSON timeline back.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/cli/RunCommand.h"

namespace RunSupport {

struct RunResult {
    int code;
    std::string out;
    std::string err;
};

inline RunResult RunZelvane(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int code = Zelvane::App::RunCommand(arguments, out, err);
    return {code, out.str(), err.str()};
}

inline std::string WriteScenario(const std::string& text) {
    const auto path =
        std::filesystem::temp_directory_path() / ("zelvane-" + std::to_string(::getpid()) + ".scn");
    std::ofstream(path) << text;
    return path.string();
}

// Lines of the timeline whose event is `event`.
inline std::vector<std::string> Events(const std::string& out, const std::string& event) {
    std::vector<std::string> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos) found.push_back(line);
    return found;
}

// Lines of the timeline that contain `text`.
inline std::vector<std::string> Containing(const std::vector<std::string>& lines, const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

// A copy of the demo pack in a fresh folder, removed at the end, for a test to change.
class DemoPackCopy {
public:
    explicit DemoPackCopy(const std::string& label)
        : _root(std::filesystem::temp_directory_path() /
                ("zelvane-" + label + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_root);
        std::filesystem::copy(std::filesystem::path(ZELVANE_SOURCE_DIR) / "content/demo", _root,
                              std::filesystem::copy_options::recursive);
    }
    ~DemoPackCopy() { std::filesystem::remove_all(_root); }
    DemoPackCopy(const DemoPackCopy&) = delete;
    DemoPackCopy& operator=(const DemoPackCopy&) = delete;

    const std::filesystem::path& root() const { return _root; }
    // Replaces the first `from` in a file of the pack with `to`.
    void Replace(const std::string& file, const std::string& from, const std::string& to) const {
        std::ifstream in(_root / file);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        text.replace(text.find(from), from.size(), to);
        std::ofstream(_root / file) << text;
    }

private:
    std::filesystem::path _root;
};

} // namespace RunSupport
