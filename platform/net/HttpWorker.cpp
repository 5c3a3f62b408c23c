/*
 * Runs the transfers on one thread of its own, through a libcurl multi handle. Start and Abandon
 * only queue work under the lock and wake the thread; Run picks the queues up, begins or drops
 * transfers, lets libcurl move data and passes each finished transfer to the callback. Libcurl
 * calls OnBody, OnHeader and OnProgress from within that loop, so the transfer's working fields
 * need no lock. Finish turns libcurl's result and the flags those functions left into the outcome,
 * which must be complete before the callback runs.
 */
#include "platform/net/HttpWorker.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

namespace Zelvane::Platform::Detail {

namespace {

// Libcurl may write up to CURL_ERROR_SIZE bytes into the buffer; 256 is the size of
// HttpTransfer::errorBuffer.
static_assert(CURL_ERROR_SIZE <= 256, "the transfer's error buffer is too small");

CURL* Easy(const HttpTransfer& transfer) { return static_cast<CURL*>(transfer.easy); }

// Grows the body's room geometrically, but never past the limit, so a reply that
// is refused at the limit has cost no more than the limit.
void MakeRoom(std::vector<std::uint8_t>& body, std::size_t needed, std::size_t limit) {
    // With a capacity of 1000, 1200 needed and a limit of 1500, doubling would give 2000 and the
    // limit brings it down to 1500. OnBody has already checked that the needed size is within the
    // limit.
    if (needed <= body.capacity()) return;
    body.reserve(std::min(std::max(needed, body.capacity() * 2), limit));
}

// Each returns the bytes taken; fewer than given ends the transfer with a write error.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    const std::size_t length = size * count;
    const std::uint64_t received = transfer.received.load(std::memory_order_relaxed);
    // These are decoded bytes, so a small compressed reply that unpacks past the limit is stopped
    // here as well.
    if (received + length > transfer.options.maxBodyBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    long status = 0;
    curl_easy_getinfo(Easy(transfer), CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status >= 300) {
        // With a limit of 16384 and 16000 bytes held, a chunk of 1000 has room for 384. Returning
        // 384 makes libcurl stop with a write error, and errorBodyCut tells Finish that this was
        // intended. The inner min keeps the unsigned subtraction from wrapping.
        const std::size_t room = transfer.options.maxErrorBodyBytes -
                                 std::min(transfer.body.size(), transfer.options.maxErrorBodyBytes);
        const std::size_t kept = std::min(length, room);
        transfer.body.insert(transfer.body.end(), data, data + kept);
        transfer.received.store(received + kept, std::memory_order_relaxed);
        if (kept < length) transfer.errorBodyCut = true;
        return kept;
    }
    if (transfer.bodyFile) {
        if (std::fwrite(data, 1, length, transfer.bodyFile) != length) {
            // Saved at once, because later calls may overwrite errno before Finish reads the
            // reason.
            transfer.writeError = errno;
            return 0;
        }
    } else {
        MakeRoom(transfer.body, transfer.body.size() + length, transfer.options.maxBodyBytes);
        transfer.body.insert(transfer.body.end(), data, data + length);
    }
    transfer.received.store(received + length, std::memory_order_relaxed);
    return length;
}

// Opens the body file, which must exist: a file its owner removed meanwhile (the
// request is being abandoned) is not made again.
std::FILE* OpenBodyFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    std::FILE* file = ::fdopen(descriptor, "wb");
    // The stream takes over the descriptor only when fdopen succeeds; otherwise it has to be
    // closed here.
    if (!file) ::close(descriptor);
    return file;
}

// Closes the body file, if one is open; the errno of a failed close, else 0.
int CloseBodyFile(HttpTransfer& transfer) {
    if (!transfer.bodyFile) return 0;
    // Closing flushes what is still buffered, so a full disk may show up only now.
    const int failed = std::fclose(transfer.bodyFile) != 0 ? errno : 0;
    // Finish closes the file and Drop comes here again; the null makes the second call harmless.
    transfer.bodyFile = nullptr;
    return failed;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    const std::size_t length = size * count;
    std::string_view line(data, length);
    // Libcurl hands over one header line per call, without a terminating zero, hence the view with
    // a length.
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        transfer.statusLine = line; // the last reply's, after redirects
    }
    return length;
}

int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    // Libcurl gives 0 while the length is unknown; skipping it leaves expected at -1, which
    // Progress reads as unknown.
    if (total > 0) transfer.expected.store(total, std::memory_order_relaxed);
    return 0;
}

bool IsDataProcessingError(CURLcode code) {
    // Failures in taking the body in; Finish reports the remaining codes as connection errors.
    return code == CURLE_WRITE_ERROR || code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_FILESIZE_EXCEEDED;
}

} // namespace

HttpWorker::HttpWorker(EndedCallback ended) : _ended(std::move(ended)) {
    // The library's own set-up is process-wide and not thread-safe: once, for every engine.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
    _thread = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    // Without this the thread could sleep on in curl_multi_poll for up to a second before it sees
    // _stopping.
    Wake();
    _thread.join();
    // The thread has been joined, so its map may be used here. These transfers end without a
    // callback. Drop would erase entries from the map under the loop, so its steps are repeated
    // instead.
    for (auto& [easy, transfer] : _running) {
        CloseBodyFile(*transfer);
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(easy));
        curl_easy_cleanup(static_cast<CURL*>(easy));
        transfer->easy = nullptr;
    }
    curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

void HttpWorker::Start(std::shared_ptr<HttpTransfer> transfer) {
    {
        std::lock_guard lock(_mutex);
        _toStart.push_back(std::move(transfer));
    }
    Wake();
}

void HttpWorker::Abandon(std::shared_ptr<HttpTransfer> transfer) {
    // Covers a transfer that has not begun: if Start and Abandon are picked up in the same round,
    // Drop finds no handle to remove and the flag then keeps Run from beginning it.
    transfer->abandoned = true;
    {
        std::lock_guard lock(_mutex);
        _toAbandon.push_back(std::move(transfer));
    }
    Wake();
}

// Libcurl allows this call from another thread. A wake that comes before the poll makes the next
// poll return at once, so work queued in between is not left waiting.
void HttpWorker::Wake() { curl_multi_wakeup(static_cast<CURLM*>(_multi)); }

void HttpWorker::Run() {
    auto* multi = static_cast<CURLM*>(_multi);
    for (;;) {
        std::vector<std::shared_ptr<HttpTransfer>> starting, abandoning;
        {
            std::lock_guard lock(_mutex);
            if (_stopping) return;
            // Swapping empties the queues quickly, so the main thread is not held up while
            // transfers begin or end.
            starting.swap(_toStart);
            abandoning.swap(_toAbandon);
        }
        for (const auto& transfer : abandoning) Drop(transfer);
        for (const auto& transfer : starting)
            if (!transfer->abandoned) Begin(transfer);

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto found = _running.find(message->easy_handle);
            if (found == _running.end()) continue;
            // A copy, because Drop erases the map entry that found points to.
            const std::shared_ptr<HttpTransfer> transfer = found->second;
            // The order matters: Finish needs the handle that Drop destroys, and the message is no
            // longer valid once the handle is removed. The callback comes last, since the main
            // thread may read the outcome from then on.
            Finish(*transfer, message->data.result);
            Drop(transfer);
            _ended(transfer);
        }
        // Sleeps until a socket is ready, Wake is called, a libcurl timer is due or a second has
        // passed.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

void HttpWorker::Begin(const std::shared_ptr<HttpTransfer>& transfer) {
    const HttpRequestOptions& options = transfer->options;
    if (!options.bodyFile.empty() && !(transfer->bodyFile = OpenBodyFile(options.bodyFile))) {
        transfer->result = HttpResult::DataProcessingError;
        transfer->error = "Cannot write the file '" + options.bodyFile + "': " + std::strerror(errno);
        // A transfer that cannot begin still reports its end, or it would stay counted as in
        // flight.
        _ended(transfer);
        return;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        CloseBodyFile(*transfer);
        transfer->result = HttpResult::ConnectionError;
        transfer->error = "Cannot start the transfer";
        _ended(transfer);
        return;
    }
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    if (options.stallTimeout.count() > 0) {
        // Less than 1 byte per second over the whole stall time ends the transfer.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallTimeout.count()));
    }
    // Refuses a reply by its announced length before the body is read; OnBody enforces the limit
    // on what really arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    // Keeps libcurl from using signals for its time-outs, which does not go well with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""); // every encoding this libcurl decodes
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Zelvane/0.1");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer.data());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    // A plain pointer is enough: the entry in _running keeps the transfer alive until the handle
    // is cleaned up.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    // Libcurl calls the progress function only when this is switched off.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    _running.emplace(easy, transfer);
    curl_multi_add_handle(static_cast<CURLM*>(_multi), easy);
}

void HttpWorker::Drop(const std::shared_ptr<HttpTransfer>& transfer) {
    CloseBodyFile(*transfer);
    CURL* easy = Easy(*transfer);
    // No handle means the transfer never began or has already been dropped.
    if (!easy) return;
    // The handle has to leave the multi handle before it is cleaned up.
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), easy);
    curl_easy_cleanup(easy);
    transfer->easy = nullptr;
    _running.erase(easy);
}

void HttpWorker::Finish(HttpTransfer& transfer, int result) {
    const auto code = static_cast<CURLcode>(result);
    CURL* easy = Easy(transfer);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.responseCode = status;
    // Libcurl fills the buffer only when it has more to say than the general text for the code.
    const std::string detail = transfer.errorBuffer[0] ? std::string(transfer.errorBuffer.data())
                                                       : std::string(curl_easy_strerror(code));
    // Closed before the result is judged, since a failed flush turns a complete reply into a
    // failure. An earlier write error takes precedence as the first cause.
    const int closeError = CloseBodyFile(transfer);
    const int writeError = transfer.writeError ? transfer.writeError : closeError;

    // An error reply cut after its kept part is a whole reply all the same.
    if ((code == CURLE_OK && !writeError) || transfer.errorBodyCut) {
        // A redirect status that was not followed counts as a protocol error too, like everything
        // outside 200 to 299.
        const bool success = status >= 200 && status < 300;
        transfer.result = success ? HttpResult::Success : HttpResult::ProtocolError;
        if (!success)
            transfer.error =
                transfer.statusLine.empty() ? "HTTP status " + std::to_string(status) : transfer.statusLine;
    } else if (transfer.tooLarge) {
        // An oversized body and a failed file write both reach here as libcurl's write error, so
        // the flags are checked before the code to give the exact reason.
        transfer.result = HttpResult::DataProcessingError;
        transfer.error = "The reply is longer than the limit of " +
                         std::to_string(transfer.options.maxBodyBytes) + " bytes";
        // Swapping with an empty vector frees the memory, which clear would keep reserved.
        std::vector<std::uint8_t>().swap(transfer.body); // nothing of a refused reply is kept
    } else if (writeError) {
        transfer.result = HttpResult::DataProcessingError;
        transfer.error =
            "Cannot write the file '" + transfer.options.bodyFile + "': " + std::strerror(writeError);
    } else if (IsDataProcessingError(code)) {
        transfer.result = HttpResult::DataProcessingError;
        transfer.error = detail;
    } else {
        transfer.result = HttpResult::ConnectionError;
        transfer.error = detail;
    }
    // Handed over without copying; for a body that went to a file this is empty.
    transfer.data = std::move(transfer.body);
}

} // namespace Zelvane::Platform::Detail
