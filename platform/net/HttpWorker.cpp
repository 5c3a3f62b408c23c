/*
 * Runs an engine's transfers side by side on one thread, through a libcurl multi handle. Start and
 * Abandon only put a transfer on a list under the mutex and wake the thread. Each pass of Run
 * empties both lists, drops what was abandoned, begins what is new, lets libcurl move data, and
 * reports the transfers that finished. The libcurl callbacks feed body, status line and length
 * into the transfer, and Finish has it settle its outcome before the ended callback hands it on.
 */
#include "platform/net/HttpWorker.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

namespace Zelvane::Platform::Detail {

namespace {

static_assert(CURL_ERROR_SIZE <= 256, "the transfer's error buffer is too small");

CURL* Easy(const HttpTransfer& transfer) { return static_cast<CURL*>(transfer.easy); }

// Each returns the bytes taken; fewer than given ends the transfer with a write error.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    long status = 0;
    // TakeBody treats a 2xx body and an error body differently, so the status is looked up for
    // each piece.
    curl_easy_getinfo(Easy(transfer), CURLINFO_RESPONSE_CODE, &status);
    return transfer.TakeBody(reinterpret_cast<const std::uint8_t*>(data), size * count, status);
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    const std::size_t length = size * count;
    std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        transfer.statusLine = line; // the last reply's, after redirects
    }
    return length;
}

int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    // The total is 0 while the length is unknown, and expected then stays at -1.
    if (total > 0) transfer.expected.store(total, std::memory_order_relaxed);
    return 0;
}

bool IsDataProcessingError(CURLcode code) {
    // A write error is how libcurl reports that TakeBody or OnHeader took fewer bytes than given.
    // The size error comes from libcurl's own limit, so tooLarge can be unset and Settle then uses
    // libcurl's text.
    return code == CURLE_WRITE_ERROR || code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_FILESIZE_EXCEEDED;
}

} // namespace

struct HttpWorker::State {
    explicit State(EndedCallback callback) : ended(std::move(callback)) {}

    void Run();
    void Begin(const std::shared_ptr<HttpTransfer>& transfer);
    void Drop(const std::shared_ptr<HttpTransfer>& transfer);
    void Finish(HttpTransfer& transfer, int code);
    void Wake();

    EndedCallback ended;
    void* multi = nullptr;
    std::mutex mutex;
    std::vector<std::shared_ptr<HttpTransfer>> toStart;
    std::vector<std::shared_ptr<HttpTransfer>> toAbandon;
    bool stopping = false;
    // Keyed by the easy handle. The shared pointer keeps the transfer alive while libcurl holds
    // plain pointers to it for the callbacks.
    std::map<void*, std::shared_ptr<HttpTransfer>> running; // worker thread only
    std::thread thread;
};

HttpWorker::HttpWorker(EndedCallback ended) : _state(std::make_unique<State>(std::move(ended))) {
    // The library's own set-up is process-wide and not thread-safe: once, for every engine.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _state->multi = curl_multi_init();
    // The thread starts last, since Run reads multi at once.
    _state->thread = std::thread([state = _state.get()] { state->Run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(_state->mutex);
        _state->stopping = true;
    }
    _state->Wake();
    _state->thread.join();
    // With the thread joined, running can be used from here. These transfers are cut off without a
    // call to ended, and each easy handle leaves the multi handle before either is cleaned up.
    for (auto& [easy, transfer] : _state->running) {
        transfer->CloseBodyFile();
        curl_multi_remove_handle(static_cast<CURLM*>(_state->multi), static_cast<CURL*>(easy));
        curl_easy_cleanup(static_cast<CURL*>(easy));
        transfer->easy = nullptr;
    }
    curl_multi_cleanup(static_cast<CURLM*>(_state->multi));
}

void HttpWorker::Start(std::shared_ptr<HttpTransfer> transfer) {
    {
        std::lock_guard lock(_state->mutex);
        _state->toStart.push_back(std::move(transfer));
    }
    _state->Wake();
}

void HttpWorker::Abandon(std::shared_ptr<HttpTransfer> transfer) {
    // Set before queueing, so a transfer started and abandoned before the same pass is never
    // begun: Drop finds no handle and Run then skips it. If Begin has already run, the queued
    // entry makes a later pass drop it.
    transfer->abandoned = true;
    {
        std::lock_guard lock(_state->mutex);
        _state->toAbandon.push_back(std::move(transfer));
    }
    _state->Wake();
}

// libcurl allows this call from another thread. A wake-up that arrives while no poll is waiting
// makes the next poll return at once, so work queued in between is not left lying.
void HttpWorker::State::Wake() { curl_multi_wakeup(static_cast<CURLM*>(multi)); }

void HttpWorker::State::Run() {
    auto* handle = static_cast<CURLM*>(multi);
    for (;;) {
        std::vector<std::shared_ptr<HttpTransfer>> starting, abandoning;
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            starting.swap(toStart);
            abandoning.swap(toAbandon);
        }
        for (const auto& transfer : abandoning) Drop(transfer);
        for (const auto& transfer : starting)
            if (!transfer->abandoned) Begin(transfer);

        int active = 0;
        curl_multi_perform(handle, &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(handle, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto found = running.find(message->easy_handle);
            if (found == running.end()) continue;
            // A copy, because Drop erases the map entry that found points to. Finish has to come
            // before Drop, which frees the easy handle it queries and invalidates the message, and
            // ended comes last because the main thread may read the outcome from then on.
            const std::shared_ptr<HttpTransfer> transfer = found->second;
            Finish(*transfer, message->data.result);
            Drop(transfer);
            ended(transfer);
        }
        // Sleeps until a socket is ready, a libcurl timer is due or Wake is called, and for one
        // second at most.
        curl_multi_poll(handle, nullptr, 0, 1000, nullptr);
    }
}

void HttpWorker::State::Begin(const std::shared_ptr<HttpTransfer>& transfer) {
    const HttpRequestOptions& options = transfer->options;
    if (!options.bodyFile.empty() && !transfer->OpenBodyFile()) {
        transfer->result = HttpResult::DataProcessingError;
        transfer->error = "Cannot write the file '" + options.bodyFile + "': " + std::strerror(errno);
        ended(transfer);
        return;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        transfer->CloseBodyFile();
        transfer->result = HttpResult::ConnectionError;
        transfer->error = "Cannot start the transfer";
        ended(transfer);
        return;
    }
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // Unlike the durations, zero here means that no redirect is followed.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    if (options.stallTimeout.count() > 0) {
        // Less than one byte a second over the whole stall time ends the transfer as timed out,
        // which Finish reports as a connection error.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallTimeout.count()));
    }
    // Lets libcurl refuse a reply by its announced length. TakeBody still counts the decoded
    // bytes, which can be more than a compressed reply announces.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    // Keeps libcurl from using signals for time-outs, which would affect the whole process and not
    // just this thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""); // every encoding this libcurl decodes
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Zelvane/0.1");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer.data());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    // Progress calls are off by default, and OnProgress would not run without this.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    running.emplace(easy, transfer);
    curl_multi_add_handle(static_cast<CURLM*>(multi), easy);
}

void HttpWorker::State::Drop(const std::shared_ptr<HttpTransfer>& transfer) {
    transfer->CloseBodyFile();
    CURL* easy = Easy(*transfer);
    // No handle means the transfer was never begun or has already been dropped, so an Abandon that
    // arrives after the end does no harm.
    if (!easy) return;
    curl_multi_remove_handle(static_cast<CURLM*>(multi), easy);
    curl_easy_cleanup(easy);
    transfer->easy = nullptr;
    running.erase(easy);
}

void HttpWorker::State::Finish(HttpTransfer& transfer, int result) {
    const auto code = static_cast<CURLcode>(result);
    long status = 0;
    curl_easy_getinfo(Easy(transfer), CURLINFO_RESPONSE_CODE, &status);
    const std::string detail = transfer.errorBuffer[0] ? std::string(transfer.errorBuffer.data())
                                                       : std::string(curl_easy_strerror(code));
    using End = HttpTransfer::TransportEnd;
    // An error page cut at its limit arrives here as a write error and is passed on as
    // DataProcessingError. Settle looks at errorBodyCut first, so a long 404 page still ends as
    // ProtocolError.
    transfer.Settle(code == CURLE_OK              ? End::Complete
                    : IsDataProcessingError(code) ? End::DataProcessingError
                                                  : End::ConnectionError,
                    status, detail);
}

} // namespace Zelvane::Platform::Detail
