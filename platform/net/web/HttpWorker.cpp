// The browser's transport: each transfer is a fetch() on a thread of its own
// (a worker that lives in its event loop), so a reply lands while the main
// thread waits for it (the configuration call's wait, a runner's wait for the
// replies in flight). The bytes take the same way into the transfer as on the
// desktop (HttpTransfer), and its end reaches the service from that thread.
//
// A fetch differs from the desktop's transport in what the browser decides:
// redirects are followed as the browser follows them (up to its own limit), the
// connection time-out counts until the reply's headers, and the words of a
// connection failure are the browser's.

#include "platform/net/HttpWorker.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <emscripten.h>
#include <emscripten/threading.h>
#include <pthread.h>

namespace Zelvane::Platform::Detail {

struct HttpWorker::State {
    explicit State(EndedCallback callback) : ended(std::move(callback)) {}

    EndedCallback ended;
    pthread_t thread{};
    // Fetch thread only.
    std::unordered_map<int, std::shared_ptr<HttpTransfer>> running;
    int lastId = 0;
};

namespace {

// What a call from the main thread hands to the fetch thread.
struct Job {
    HttpWorker::State* state;
    std::shared_ptr<HttpTransfer> transfer;
};

// The fetch thread's body: nothing, then its event loop, where the dispatched calls and the fetches' promises
// run.
void* LiveInEventLoop(void*) { emscripten_exit_with_live_runtime(); }

// How a fetch ended, as the page's script tells it.
enum FetchEnd { Complete = 0, NetworkError = 1, TimedOut = 2, Stalled = 3, Refused = 4, Aborted = 5 };

// clang-format off
EM_JS(void, ZelvaneFetchBegin, (void* state, int id, const char* url, double timeoutMs, double headersMs,
                                double stallMs), {
    // The heap's views are made anew when the memory grows, on every thread.
    const heap = () => {
        if (HEAPU8.buffer !== wasmMemory.buffer) updateGlobalBufferAndViews(wasmMemory.buffer);
        return HEAPU8;
    };
    const newText = (text) => {
        const size = lengthBytesUTF8(text) + 1;
        const pointer = _malloc(size);
        stringToUTF8(text, pointer, size);
        return pointer;
    };
    const fetches = Module.zelvaneFetches || (Module.zelvaneFetches = new Map());
    const controller = new AbortController();
    const entry = {controller, end: 0};
    fetches.set(id, entry);
    const stop = (end) => {
        if (entry.end === 0) {
            entry.end = end;
            controller.abort();
        }
    };
    const after = (ms, end) => ms > 0 ? setTimeout(() => stop(end), ms) : null;
    const whole = after(timeoutMs, 2);
    const headers = after(headersMs, 2);
    let stall = null;
    const watchStall = () => {
        if (stallMs <= 0) return;
        clearTimeout(stall);
        stall = setTimeout(() => stop(3), stallMs);
    };
    (async () => {
        let message = "";
        let status = 0;
        try {
            const response = await fetch(UTF8ToString(url), {signal: controller.signal, cache: 'no-store',
                                                             credentials: 'omit', redirect: 'follow'});
            clearTimeout(headers);
            status = response.status;
            const length = Number(response.headers.get('Content-Length') || '-1');
            const statusText = newText(response.statusText);
            _ZelvaneFetchHeaders(state, id, status, statusText, length);
            _free(statusText);
            if (response.body) {
                const reader = response.body.getReader();
                watchStall();
                for (;;) {
                    const {done, value} = await reader.read();
                    if (done) break;
                    watchStall();
                    const room = _malloc(value.length);
                    heap().set(value, room);
                    const taken = _ZelvaneFetchBody(state, id, room, value.length);
                    _free(room);
                    if (taken < value.length) {
                        stop(4);
                        break;
                    }
                }
            }
        } catch (error) {
            if (entry.end === 0) entry.end = 1;
            message = String(error && error.message ? error.message : error);
        }
        clearTimeout(stall);
        clearTimeout(whole);
        clearTimeout(headers);
        fetches.delete(id);
        const text = newText(message);
        _ZelvaneFetchEnded(state, id, entry.end, text);
        _free(text);
    })();
});

EM_JS(void, ZelvaneFetchAbort, (int id), {
    const entry = Module.zelvaneFetches && Module.zelvaneFetches.get(id);
    if (entry && entry.end === 0) {
        entry.end = 5;
        entry.controller.abort();
    }
});
// clang-format on

HttpTransfer* Running(HttpWorker::State* state, int id) {
    const auto found = state->running.find(id);
    return found == state->running.end() ? nullptr : found->second.get();
}

void BeginOnFetchThread(Job* job) {
    const std::unique_ptr<Job> owned(job);
    HttpWorker::State& state = *job->state;
    const std::shared_ptr<HttpTransfer>& transfer = job->transfer;
    if (transfer->abandoned) return;
    const HttpRequestOptions& options = transfer->options;
    if (!options.bodyFile.empty() && !transfer->OpenBodyFile()) {
        transfer->result = HttpResult::DataProcessingError;
        transfer->error = "Cannot write the file '" + options.bodyFile + "': " + std::strerror(errno);
        state.ended(transfer);
        return;
    }
    const int id = ++state.lastId;
    state.running.emplace(id, transfer);
    transfer->easy = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
    ZelvaneFetchBegin(&state, id, transfer->url.c_str(), static_cast<double>(options.timeout.count()),
                      static_cast<double>(options.connectTimeout.count()),
                      1000.0 * static_cast<double>(options.stallTimeout.count()));
}

void AbandonOnFetchThread(Job* job) {
    const std::unique_ptr<Job> owned(job);
    const void* handle = job->transfer->easy;
    if (handle) ZelvaneFetchAbort(static_cast<int>(reinterpret_cast<std::intptr_t>(handle)));
}

// Runs `call` on the fetch thread and waits for it.
void RunOnFetchThreadAndWait(HttpWorker::State& state, void (*call)(HttpWorker::State*)) {
    struct Waiting {
        HttpWorker::State* state;
        void (*call)(HttpWorker::State*);
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    } waiting{&state, call, {}, {}, false};
    emscripten_dispatch_to_thread_async(state.thread, EM_FUNC_SIG_VI,
                                        reinterpret_cast<void*>(+[](Waiting* w) {
                                            w->call(w->state);
                                            const std::lock_guard lock(w->mutex);
                                            w->finished = true;
                                            w->done.notify_all();
                                        }),
                                        nullptr, &waiting);
    std::unique_lock lock(waiting.mutex);
    waiting.done.wait(lock, [&] { return waiting.finished; });
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void ZelvaneFetchHeaders(HttpWorker::State* state, int id, int status,
                                              const char* statusText, double length) {
    HttpTransfer* transfer = Running(state, id);
    if (!transfer) return;
    transfer->statusLine = "HTTP/1.1 " + std::to_string(status);
    if (statusText[0]) transfer->statusLine += std::string(" ") + statusText;
    if (length >= 0) transfer->expected.store(static_cast<std::int64_t>(length), std::memory_order_relaxed);
    transfer->responseCode = status;
}

EMSCRIPTEN_KEEPALIVE int ZelvaneFetchBody(HttpWorker::State* state, int id, const std::uint8_t* bytes,
                                          int length) {
    HttpTransfer* transfer = Running(state, id);
    if (!transfer) return 0;
    return static_cast<int>(
        transfer->TakeBody(bytes, static_cast<std::size_t>(length), transfer->responseCode));
}

EMSCRIPTEN_KEEPALIVE void ZelvaneFetchEnded(HttpWorker::State* state, int id, int end, const char* message) {
    const auto found = state->running.find(id);
    if (found == state->running.end()) return;
    const std::shared_ptr<HttpTransfer> transfer = found->second;
    state->running.erase(found);
    transfer->easy = nullptr;
    if (end == Aborted) {
        transfer->CloseBodyFile();
        return;
    }
    using TransportEnd = HttpTransfer::TransportEnd;
    const auto& options = transfer->options;
    switch (end) {
    case Complete:
        transfer->Settle(TransportEnd::Complete, transfer->responseCode, {});
        break;
    case Refused: // the body took no more: too large, a failed write, or an error reply's kept part
        transfer->Settle(TransportEnd::DataProcessingError, transfer->responseCode, "The body was refused");
        break;
    case TimedOut:
        transfer->Settle(TransportEnd::ConnectionError, transfer->responseCode,
                         "Operation timed out after " + std::to_string(options.timeout.count()) +
                             " milliseconds");
        break;
    case Stalled:
        transfer->Settle(TransportEnd::ConnectionError, transfer->responseCode,
                         "Nothing received for " + std::to_string(options.stallTimeout.count()) + " seconds");
        break;
    default:
        transfer->Settle(TransportEnd::ConnectionError, transfer->responseCode, message);
        break;
    }
    state->ended(transfer);
}

} // extern "C"

HttpWorker::HttpWorker(EndedCallback ended) : _state(std::make_unique<State>(std::move(ended))) {
    pthread_create(&_state->thread, nullptr, LiveInEventLoop, nullptr);
}

HttpWorker::~HttpWorker() {
    // Transfers still running are dropped unreported, then the thread ends.
    RunOnFetchThreadAndWait(*_state, [](State* state) {
        for (auto& [id, transfer] : state->running) {
            ZelvaneFetchAbort(id);
            transfer->CloseBodyFile();
            transfer->easy = nullptr;
        }
        state->running.clear();
    });
    emscripten_dispatch_to_thread_async(_state->thread, EM_FUNC_SIG_V,
                                        reinterpret_cast<void*>(+[] { pthread_exit(nullptr); }), nullptr);
    pthread_join(_state->thread, nullptr);
}

void HttpWorker::Start(std::shared_ptr<HttpTransfer> transfer) {
    emscripten_dispatch_to_thread_async(_state->thread, EM_FUNC_SIG_VI,
                                        reinterpret_cast<void*>(BeginOnFetchThread), nullptr,
                                        new Job{_state.get(), std::move(transfer)});
}

void HttpWorker::Abandon(std::shared_ptr<HttpTransfer> transfer) {
    transfer->abandoned = true;
    emscripten_dispatch_to_thread_async(_state->thread, EM_FUNC_SIG_VI,
                                        reinterpret_cast<void*>(AbandonOnFetchThread), nullptr,
                                        new Job{_state.get(), std::move(transfer)});
}

} // namespace Zelvane::Platform::Detail
