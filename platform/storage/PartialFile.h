#pragma once
// A file being written next to its destination, so that a reader (or a crash)
// only ever sees the old file or the whole new one. Its name is the destination's
// with a leading ".", a random ".XXXXXX" and the ending ".zelvane-partial", a
// pattern no other program uses: a run that was killed may leave one behind, and
// Storage::PrepareFolder removes those of the app's own folders without touching
// anything else that lives there. The file is moved over its destination when
// complete and removed otherwise, also when its owner goes midway (a task that was
// stopped, say).

#include <cstdint>
#include <string>
#include <string_view>

namespace Zelvane::Platform {

class PartialFile {
public:
    static constexpr std::string_view kEnding = ".zelvane-partial";

    // Creates the empty file; raises IOException when the folder takes no new file.
    explicit PartialFile(std::string destination);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    const std::string& path() const { return _path; }
    const std::string& destination() const { return _destination; }
    // Bytes written to it so far.
    std::uintmax_t size() const;
    // Puts it on disk and renames it over the destination (Storage::Keep also reports it).
    // Raises IOException (and removes the file) when that fails.
    void MoveIntoPlace();

    // Whether a file name is one a PartialFile gives.
    static bool IsPartialName(std::string_view name);

private:
    std::string _destination;
    std::string _path;
    bool _moved = false;
};

} // namespace Zelvane::Platform
