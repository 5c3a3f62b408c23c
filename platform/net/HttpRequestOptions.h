#pragma once
// Limits of one HTTP request. Durations of zero mean "no limit".

#include <chrono>
#include <cstddef>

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
};

} // namespace Zelvane::Platform
