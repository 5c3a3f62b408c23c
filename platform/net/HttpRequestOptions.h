#pragma once
// Limits of one HTTP request. Durations of zero mean "no limit".

#include <chrono>
#include <cstddef>
#include <string>

namespace Zelvane::Platform {

struct HttpRequestOptions {
    // The whole transfer, from sending to the last byte.
    std::chrono::milliseconds timeout{120'000};
    std::chrono::milliseconds connectTimeout{15'000};
    // A transfer that receives nothing for this long ends with a connection error.
    std::chrono::seconds stallTimeout{30};
    long maxRedirects = 5;
    // A longer body ends the request with a data-processing error.
    std::size_t maxBodyBytes = std::size_t{512} << 20;
    // Of a reply with an error status only this much of the body is kept (enough to
    // show what the server said); the rest is not read.
    std::size_t maxErrorBodyBytes = std::size_t{16} << 10;
    // When set, a successful reply's body goes into this file, which must exist, as it arrives
    // instead of into memory, and Data() holds nothing; an error reply's body does
    // not go there.
    std::string bodyFile;
};

} // namespace Zelvane::Platform
