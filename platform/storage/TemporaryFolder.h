#pragma once
// A fresh, empty folder under the system's temporary folder, removed with
// everything in it when this object goes.

#include <string>

namespace Zelvane::Platform {

class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix = "zelvane");
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::string& path() const { return _path; }

private:
    std::string _path;
};

} // namespace Zelvane::Platform
