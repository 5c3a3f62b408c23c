#pragma once
// A file being written next to its destination, so that a reader (or a crash)
// only ever sees the old file or the whole new one. Its name is the destination's
// with a leading "." and a random ".XXXXXX" ending; a run that was killed may leave
// one behind, which FileSystem::RemovePartialFiles clears. The file is moved over
// its destination when complete and removed otherwise, also when its owner goes
// midway (a task that was stopped, say).

#include <cstdint>
#include <string>

namespace Zelvane::Platform {

class PartialFile {
public:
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
    static bool IsPartialName(const std::string& name);

private:
    std::string _destination;
    std::string _path;
    bool _moved = false;
};

} // namespace Zelvane::Platform
