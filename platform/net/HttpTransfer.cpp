/*
 * Turns the bytes and the final state a transport delivers into the outcome a request shows.
 * OpenBodyFile comes first when a file is named, TakeBody then runs for each piece of the body,
 * and Settle runs once at the end. When TakeBody refuses bytes the transport sees only a short
 * count, so the reason is left in tooLarge, errorBodyCut or writeError for Settle to read.
 */
#include "platform/net/HttpTransfer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace Zelvane::Platform::Detail {

namespace {

// Grows the body's room geometrically, but never past the limit, so a reply that
// is refused at the limit has cost no more than the limit.
void MakeRoom(std::vector<std::uint8_t>& body, std::size_t needed, std::size_t limit) {
    if (needed <= body.capacity()) return;
    // With a capacity of 1000, 1200 needed and a limit of 1500, doubling asks for 2000 and the
    // limit cuts that to 1500. The caller has already checked the needed size against the limit.
    body.reserve(std::min(std::max(needed, body.capacity() * 2), limit));
}

} // namespace

bool HttpTransfer::OpenBodyFile() {
    const int descriptor = ::open(options.bodyFile.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (descriptor < 0) return false;
    bodyFile = ::fdopen(descriptor, "wb");
    if (!bodyFile) ::close(descriptor);
    return bodyFile != nullptr;
}

int HttpTransfer::CloseBodyFile() {
    if (!bodyFile) return 0;
    // fclose writes out what is still buffered, so a full disk may show only here.
    const int failed = std::fclose(bodyFile) != 0 ? errno : 0;
    bodyFile = nullptr;
    return failed;
}

std::size_t HttpTransfer::TakeBody(const std::uint8_t* bytes, std::size_t length, long status) {
    const std::uint64_t before = received.load(std::memory_order_relaxed);
    if (before + length > options.maxBodyBytes) {
        tooLarge = true;
        return 0;
    }
    if (status < 200 || status >= 300) {
        // With 16384 bytes allowed and 16000 held, a piece of 1000 finds room for 384. The short
        // count ends the transfer and errorBodyCut marks why.
        const std::size_t room = options.maxErrorBodyBytes - std::min(body.size(), options.maxErrorBodyBytes);
        const std::size_t kept = std::min(length, room);
        body.insert(body.end(), bytes, bytes + kept);
        received.store(before + kept, std::memory_order_relaxed);
        if (kept < length) errorBodyCut = true;
        return kept;
    }
    if (bodyFile) {
        if (std::fwrite(bytes, 1, length, bodyFile) != length) {
            writeError = errno;
            return 0;
        }
    } else {
        MakeRoom(body, body.size() + length, options.maxBodyBytes);
        body.insert(body.end(), bytes, bytes + length);
    }
    received.store(before + length, std::memory_order_relaxed);
    return length;
}

void HttpTransfer::Settle(TransportEnd end, long status, const std::string& detail) {
    responseCode = status;
    // Closed before the result is chosen, since a failed close turns a complete transfer into a
    // failure.
    const int closeError = CloseBodyFile();
    const int failedWrite = writeError ? writeError : closeError;

    // An error reply cut after its kept part is a whole reply all the same.
    if ((end == TransportEnd::Complete && !failedWrite) || errorBodyCut) {
        const bool success = status >= 200 && status < 300;
        result = success ? HttpResult::Success : HttpResult::ProtocolError;
        if (!success) error = statusLine.empty() ? "HTTP status " + std::to_string(status) : statusLine;
    } else if (tooLarge) {
        result = HttpResult::DataProcessingError;
        error = "The reply is longer than the limit of " + std::to_string(options.maxBodyBytes) + " bytes";
        std::vector<std::uint8_t>().swap(body); // nothing of a refused reply is kept
    } else if (failedWrite) {
        result = HttpResult::DataProcessingError;
        error = "Cannot write the file '" + options.bodyFile + "': " + std::strerror(failedWrite);
    } else if (end == TransportEnd::DataProcessingError) {
        result = HttpResult::DataProcessingError;
        error = detail;
    } else {
        result = HttpResult::ConnectionError;
        error = detail;
    }
    // A connection lost midway still hands over the part that came into memory.
    data = std::move(body);
}

} // namespace Zelvane::Platform::Detail
