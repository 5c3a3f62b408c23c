#pragma once
// One transfer as the worker thread, the HTTP service and the request share it.
// The worker writes the outcome fields once, then hands the transfer to the
// service under the service's lock (stage Ended); the main thread reads them only
// after taking it from there. Progress counters are atomic.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/net/HttpRequestException.h"
#include "platform/net/HttpRequestOptions.h"

namespace Zelvane::Platform::Detail {

enum class HttpStage {
    Unsent,
    InFlight,  // on the worker
    Ended,     // the worker is done with it; the main thread has not taken it in
    TakenIn,   // reported; reads as done from the next task moment
    Done,      // the app reads its outcome
    Abandoned, // released before it was done
};

struct HttpTransfer {
    HttpTransfer(std::string address, HttpRequestOptions settings)
        : url(std::move(address)), options(std::move(settings)) {}

    const std::string url;
    const HttpRequestOptions options;

    // Worker thread only, while the transfer runs.
    void* easy = nullptr; // the desktop transport's handle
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
    // Moves from InFlight to Ended or Abandoned under the service's lock; the rest on the main thread.
    std::atomic<HttpStage> stage = HttpStage::Unsent;
    // Main thread, set when sent.
    std::uint64_t sequence = 0;
    long sentFrame = 0;

    // The outcome, written before the stage becomes Ended.
    HttpResult result = HttpResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::vector<std::uint8_t> data;

    // What every transport does alike, on its thread while the transfer runs.

    // Opens options.bodyFile, which must exist: a file its owner removed meanwhile (the
    // request is being abandoned) is not made again. False, with errno set, when it cannot be.
    bool OpenBodyFile();
    // Closes the body file, if one is open; the errno of a failed close, else 0.
    int CloseBodyFile();
    // Takes the next bytes of the body of a reply with `status`: a successful reply's go to
    // the body file or into memory, up to options.maxBodyBytes; an error reply's are kept up
    // to options.maxErrorBodyBytes. Returns the bytes taken; fewer than given ends the transfer.
    std::size_t TakeBody(const std::uint8_t* bytes, std::size_t length, long status);

    // How the transport saw the transfer end.
    enum class TransportEnd { Complete, DataProcessingError, ConnectionError };
    // Writes the outcome once the transport is done with the transfer: `status` of the reply
    // (0 when none came), `detail` the transport's words for a failure.
    void Settle(TransportEnd end, long status, const std::string& detail);
};

} // namespace Zelvane::Platform::Detail
