#pragma once
// A full disk, faked: while one of these lives, no file of the process may grow
// past `bytes` (RLIMIT_FSIZE); a write beyond fails with EFBIG instead of
// raising SIGXFSZ, as a write to a full disk fails with ENOSPC.

#include <csignal>

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace Zelvane::Testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        _signal = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &_before), 0);
        rlimit limited = _before;
        limited.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_before);
        std::signal(SIGXFSZ, _signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _before{};
    void (*_signal)(int) = nullptr;
};

} // namespace Zelvane::Testing
