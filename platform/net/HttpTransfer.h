#pragma once
// One transfer as the worker thread and the request's owner share it. The
// worker writes the outcome fields once, then sets `done` (release); the owner
// reads them only after seeing `done` (acquire). Progress counters are atomic.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/net/HttpRequestException.h"
#include "platform/net/HttpRequestOptions.h"

namespace Zelvane::Platform::Detail {

struct HttpTransfer {
    HttpTransfer(std::string address, HttpRequestOptions settings)
        : url(std::move(address)), options(std::move(settings)) {}

    const std::string url;
    const HttpRequestOptions options;

    // Worker thread only, while the transfer runs.
    void* easy = nullptr;
    std::vector<std::uint8_t> body;
    std::FILE* bodyFile = nullptr; // options.bodyFile while it is open
    std::string statusLine;
    bool tooLarge = false;
    bool errorBodyCut = false; // an error reply read no further than its kept part
    int writeError = 0;        // errno of a failed write to bodyFile
    std::array<char, 256> errorBuffer{};

    std::atomic<std::uint64_t> received = 0;
    std::atomic<std::int64_t> expected = -1;
    std::atomic<bool> abandoned = false;
    std::atomic<bool> done = false;

    // The outcome, written before `done`.
    HttpResult result = HttpResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::vector<std::uint8_t> data;
};

} // namespace Zelvane::Platform::Detail
