/*
 * Runs the HTTP client against a small server inside the test process and checks what a request
 * reports when it succeeds, fails, times out, is released early or outlives its engine. The
 * fixture gives the server one route for each kind of reply, and two gates let a test decide when
 * a delayed reply goes on. A test gets a request from the engine's service, sends it and polls
 * until it is done, or ticks the engine where the frame that sees the reply matters. The later
 * tests cover the service's events, its wait for replies, and coroutines that await a request.
 */
#include "platform/net/HttpRequest.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "LoopbackHttpServer.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/net/HttpService.h"
#include "platform/tasks/AsyncTask.h"

using namespace Zelvane::Platform;
using Zelvane::Testing::LoopbackHttpServer;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {

// Polls the way a blocking client does: no frames, 1 ms sleeps, a deadline.
bool WaitDone(HttpRequest& request, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Poll comes before the look at the clock, so a request that is already done counts as done
    // even with no time left. Callers assert on the result, because the checks after it read a
    // finished request.
    while (!request.Poll()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A file for a download to go into, holding `text` to begin with.
std::string BodyFile(const std::string& name, const std::string& text) {
    // The process id keeps test runs at the same time from writing to each other's files.
    std::string file = ::testing::TempDir() + "/zelvane-" + name + "-" + std::to_string(::getpid());
    std::ofstream(file) << text;
    return file;
}

// Holds a reply back until the test lets it go: what the test sees then never depends
// on how fast a loaded machine brings the reply.
class Gate {
public:
    // The gate stays open until Close, so a handler that comes to Wait later passes straight
    // through. All waiters are woken, as more than one reply may be held at the same gate.
    void Open() {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    // Nobody needs waking: closing only holds those who come to Wait from now on.
    void Close() {
        std::lock_guard lock(_mutex);
        _open = false;
    }
    void Wait() {
        std::unique_lock lock(_mutex);
        // The condition is checked before sleeping and after each wake-up, so neither an Open that
        // came first nor a spurious wake-up goes wrong.
        _changed.wait(lock, [this] { return _open; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = false;
};

// Members are destroyed in reverse order: the engine goes before the server, and the gates last,
// since the route handlers wait on them.
struct HttpRequestTest : ::testing::Test {
    Gate late;    // the reply of /late
    Gate halfway; // the second half of /halves
    LoopbackHttpServer server;
    // Written on a server thread and read by the test, hence atomic.
    std::atomic<bool> clientLeft = false;
    Engine engine;
    // Initialised from the engine, so it has to stay declared after it.
    HttpService& http = engine.GetService<HttpService>();

    // The caller must hold on to the result: dropping the last reference to an unfinished request
    // abandons its transfer.
    std::shared_ptr<HttpRequest> Send(const std::string& url, HttpRequestOptions options = {}) {
        auto request = http.Get(url, std::move(options));
        request->Send();
        return request;
    }

    ~HttpRequestTest() override {
        // This body runs before any member is destroyed. A handler still waiting at a gate would
        // otherwise never return, and a test that failed halfway would leave one there.
        late.Open();
        halfway.Open();
    }

    HttpRequestTest() {
        server.routes.Get("/ok",
                          [](const auto&, auto& reply) { reply.set_content("hello body", "text/plain"); });
        server.routes.Get("/missing", [](const auto&, auto& reply) {
            reply.status = 404;
            reply.set_content("no such page", "text/plain");
        });
        server.routes.Get("/empty-error", [](const auto&, auto& reply) { reply.status = 500; });
        // Four times the 1,024 bytes that the failure cases allow.
        server.routes.Get("/big", [](const auto&, auto& reply) {
            reply.set_content(std::string(4096, 'x'), "text/plain");
        });
        // The header promises gzip but the body is plain text, so the transfer itself works and
        // the decoding fails.
        server.routes.Get("/bad-encoding", [](const auto&, auto& reply) {
            reply.set_header("Content-Encoding", "gzip");
            reply.set_content("this is not compressed", "application/octet-stream");
        });
        // A redirect out of HTTP to a local file, which the client has to refuse to follow.
        server.routes.Get("/to-file",
                          [](const auto&, auto& reply) { reply.set_redirect("file:///etc/hostname"); });
        server.routes.Get("/loop", [](const auto&, auto& reply) { reply.set_redirect("/loop"); });
        server.routes.Get("/to-ok", [](const auto&, auto& reply) { reply.set_redirect("/ok"); });
        server.routes.Get("/late", [this](const auto&, auto& reply) {
            late.Wait();
            reply.set_content("late", "text/plain");
        });
        // 5,000 bytes: the first 2,500, then the rest once the test opens the gate.
        server.routes.Get("/halves", [this](const auto&, auto& reply) {
            reply.set_content_provider(5000, "application/octet-stream",
                                       [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                           // The server asks again from the offset reached so far:
                                           // at 0 the first half goes out at once, at 2,500 the
                                           // handler waits for the gate, and at 5,000 the reply is
                                           // complete.
                                           if (offset == 2500) halfway.Wait();
                                           const std::string half(2500, 'v');
                                           return sink.write(half.data(), half.size());
                                       });
        });
        // 99,000 bytes without a length, 1,000 at a time.
        server.routes.Get("/unmeasured", [](const auto&, auto& reply) {
            reply.set_chunked_content_provider("application/octet-stream",
                                               [sent = 0](std::size_t, httplib::DataSink& sink) mutable {
                                                   const std::string chunk(1000, 'u');
                                                   sink.write(chunk.data(), chunk.size());
                                                   // The counter lives in the lambda, which is mutable
                                                   // for that reason and made anew for each request.
                                                   // The 99th chunk of 1,000 bytes ends the reply
                                                   // properly.
                                                   if (++sent == 99) sink.done();
                                                   return true;
                                               });
        });
        // Replies cut off by the server: 5 of the 900 bytes announced, and chunks with no last one.
        server.routes.Get("/short", [](const auto&, auto& reply) {
            reply.set_content_provider(900, "application/octet-stream",
                                       [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                           // The second call comes with offset 5 and returns
                                           // false, which breaks the reply off 895 bytes early.
                                           return offset == 0 && sink.write("short", 5); // then it closes
                                       });
        });
        server.routes.Get("/cut-chunks", [](const auto&, auto& reply) {
            reply.set_chunked_content_provider("application/octet-stream",
                                               [sent = false](std::size_t, httplib::DataSink& sink) mutable {
                                                   // exchange gives back the old value: false on the
                                                   // first call, which writes "cut", and true on the
                                                   // second, which returns false without ever calling
                                                   // done.
                                                   return !std::exchange(sent, true) && sink.write("cut", 3);
                                               });
        });
        // An error page that would never end.
        server.routes.Get("/endless-error", [](const auto&, auto& reply) {
            reply.status = 503;
            reply.set_chunked_content_provider("text/html", [](std::size_t, httplib::DataSink& sink) {
                const std::string chunk(4096, 'e');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server.routes.Get("/endless", [this](const auto&, auto& reply) {
            const auto started = std::chrono::steady_clock::now();
            reply.set_chunked_content_provider("application/octet-stream",
                                               [this, started](std::size_t, httplib::DataSink& sink) {
                                                   std::this_thread::sleep_for(20ms);
                                                   // A failed write is how the server learns that the
                                                   // client has closed the connection.
                                                   if (!sink.write("tick\n", 5)) {
                                                       clientLeft = true;
                                                       return false;
                                                   }
                                                   // Ends the reply by itself after ten seconds, so a
                                                   // client that never leaves cannot keep the handler
                                                   // running for good. clientLeft stays false in that
                                                   // case.
                                                   if (std::chrono::steady_clock::now() - started > 10s)
                                                       sink.done();
                                                   return true;
                                               });
        });
        // Only now, with every route in place, does the server begin to serve.
        server.Start();
    }
};

TEST_F(HttpRequestTest, AReplyIsReceivedWholeOffTheMainThreadAndCanBePolledWithoutFrames) {
    // Goes by way of a redirect, so the checks below also show that the code, text and byte count
    // are those of the final reply: 200, and the ten bytes of "hello body".
    auto request = Send(server.Url("/to-ok"));
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Result(), HttpResult::Success);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "hello body");
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Progress(), 1.0f);
    EXPECT_EQ(request->Failure(), nullptr);
    EXPECT_EQ(request->BytesReceived(), 10u);
}

struct FailureCase {
    const char* name;
    // A route of the test server, a whole address with its own protocol, or the word "refused".
    std::string path;
    HttpResult result;
    // The status of the last reply that came, or 0 when there was none. A refused redirect still
    // shows 302, and a body that broke off still shows 200.
    long status;
    // A part that the error has to contain, not the whole message.
    const char* errorText;
    const char* body;
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class HttpFailureTest : public HttpRequestTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpFailureTest, EndsInItsKindAndTheErrorCarriesStatusTextAndBody) {
    const FailureCase& c = GetParam();
    HttpRequestOptions options;
    // Set for each case, though only /big goes over it: its 4,096 bytes end the request with
    // DataProcessingError despite the status 200.
    options.maxBodyBytes = 1024;
    const std::string url = c.path.starts_with("refused")             ? LoopbackHttpServer::RefusingUrl("/x")
                            : c.path.find("://") != std::string::npos ? c.path
                                                                      : server.Url(c.path);
    auto request = Send(url, options);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Result(), c.result) << ToString(request->Result()) << ": " << request->Error();
    EXPECT_EQ(request->ResponseCode(), c.status);
    EXPECT_THAT(request->Error(), HasSubstr(c.errorText));

    // Has to be an assertion that stops the test: rethrowing a null exception pointer is
    // undefined.
    ASSERT_NE(request->Failure(), nullptr);
    try {
        std::rethrow_exception(request->Failure());
    } catch (const HttpRequestException& error) {
        EXPECT_EQ(error.Result(), c.result);
        EXPECT_EQ(error.ResponseCode(), c.status);
        EXPECT_EQ(error.Error(), request->Error());
        EXPECT_EQ(error.Text(), c.body);
        // The message is the error, with the body on a new line if there is one: "HTTP/1.1 404 Not
        // Found", then "no such page".
        EXPECT_EQ(std::string(error.what()), *c.body ? request->Error() + "\n" + c.body : request->Error());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HttpFailureTest,
    ::testing::Values(
        FailureCase{"status404", "/missing", HttpResult::ProtocolError, 404, "HTTP/1.1 404 Not Found",
                    "no such page"},
        FailureCase{"status500WithoutBody", "/empty-error", HttpResult::ProtocolError, 500, "500", ""},
        FailureCase{"refused", "refused", HttpResult::ConnectionError, 0, "", ""},
        FailureCase{"redirectToAFile", "/to-file", HttpResult::ConnectionError, 302, "file", ""},
        FailureCase{"redirectLoop", "/loop", HttpResult::ConnectionError, 302, "redirect", ""},
        FailureCase{"otherProtocol", "ftp://127.0.0.1/x", HttpResult::ConnectionError, 0, "ftp", ""},
        FailureCase{"bodyOverTheLimit", "/big", HttpResult::DataProcessingError, 200, "1024 bytes", ""},
        FailureCase{"undecodableBody", "/bad-encoding", HttpResult::DataProcessingError, 200, "", ""},
        // A reply that ends before it said it would is no reply, however much of it came.
        // (What came is kept as the text, as of any failed reply.)
        FailureCase{"shorterThanItsLength", "/short", HttpResult::ConnectionError, 200, "transfer closed",
                    "short"},
        FailureCase{"chunksCutOff", "/cut-chunks", HttpResult::ConnectionError, 200, "transfer closed",
                    "cut"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpRequestTest, AReplyOnItsWayReportsProgressAndATimeOutEndsTheRequest) {
    auto halves = Send(server.Url("/halves"));
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (halves->Progress() < 0.5f && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    // 2,500 of 5,000 bytes. The closed gate keeps the value there, so it can be compared without
    // racing the transfer.
    EXPECT_FLOAT_EQ(halves->Progress(), 0.5f); // half of what the reply announced
    EXPECT_FALSE(halves->Poll());
    halfway.Open();
    ASSERT_TRUE(WaitDone(*halves));
    EXPECT_EQ(halves->Result(), HttpResult::Success);
    EXPECT_EQ(halves->Data().size(), 5000u);
    EXPECT_FLOAT_EQ(halves->Progress(), 1.0f);

    HttpRequestOptions options;
    // The gate of /late is closed throughout this test, so only the time-out can end this request.
    options.timeout = 200ms;
    auto held = Send(server.Url("/late"), options);
    ASSERT_TRUE(WaitDone(*held)); // ends by its time-out: the reply is held until the test ends
    EXPECT_EQ(held->Result(), HttpResult::ConnectionError);
    EXPECT_THAT(held->Error(), HasSubstr("timed out"));
}

TEST_F(HttpRequestTest, ReleasingAnUnfinishedRequestAbandonsTheTransfer) {
    auto request = Send(server.Url("/endless"));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Waits for the first bytes, so that what is released is a transfer under way and not one
    // still connecting.
    while (request->BytesReceived() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_GT(request->BytesReceived(), 0u);
    ASSERT_FALSE(request->IsDone());

    request->Dispose();
    // Dispose settles the request at once, with no further poll or frame.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Request aborted");
    // The server notices at one of its next writes, 20 ms apart. The five-second deadline is
    // shorter than the ten seconds after which /endless stops by itself, so the wait cannot be
    // satisfied by the reply simply ending.
    request.reset();
    while (!clientLeft && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(clientLeft) << "the server kept sending to a released request";
}

TEST_F(HttpRequestTest, ADownloadGoesIntoItsFileAsItArrives) {
    // The old content shows that a download replaces what the file held: the comparison below
    // allows for nothing but the 99,000 bytes received.
    const std::string file = BodyFile("download", "old content");
    HttpRequestOptions options;
    options.bodyFile = file;
    std::size_t announcedBytes = 0;
    http.ended.Subscribe(
        [&](const HttpRequest&, const HttpOutcome& outcome) { announcedBytes = outcome.bytes; });
    auto request = Send(server.Url("/unmeasured"), options);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Result(), HttpResult::Success) << request->Error();
    EXPECT_TRUE(request->Data().empty());
    EXPECT_EQ(request->BytesReceived(), 99'000u);
    EXPECT_EQ(announcedBytes, 99'000u); // the body's size, though none of it stayed in memory
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(99'000, 'u'));

    // The file must exist: one its owner removed is not made again.
    std::filesystem::remove(file);
    // The options still name the removed file. The server would answer this request with 200, so
    // the failure can only come from the file.
    auto gone = Send(server.Url("/ok"), options);
    ASSERT_TRUE(WaitDone(*gone));
    EXPECT_EQ(gone->Result(), HttpResult::DataProcessingError);
    EXPECT_THAT(gone->Error(), HasSubstr("Cannot write the file '" + file + "'"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(HttpRequestTest, AnErrorReplyKeepsOnlyTheStartOfItsBodyAndIsNotReadFurther) {
    const std::string file = BodyFile("error", "");
    HttpRequestOptions options;
    options.bodyFile = file;
    auto request = Send(server.Url("/endless-error"), options);
    // The body has no end, so getting here at all shows that the client stopped reading by itself.
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Result(), HttpResult::ProtocolError);
    EXPECT_EQ(request->ResponseCode(), 503);
    EXPECT_EQ(request->Error(), "HTTP/1.1 503 Service Unavailable");
    // Exactly the limit is kept, although the chunks arrive in other sizes.
    EXPECT_EQ(request->Data().size(), options.maxErrorBodyBytes);
    EXPECT_EQ(std::filesystem::file_size(file), 0u); // an error page is no download
    std::filesystem::remove(file);
}

TEST_F(HttpRequestTest, ABodyInMemoryNeverOutgrowsItsLimitAndARefusedOneKeepsNothing) {
    HttpRequestOptions options;
    options.maxBodyBytes = 100'000;
    auto fits = Send(server.Url("/unmeasured"), options);
    ASSERT_TRUE(WaitDone(*fits));
    EXPECT_EQ(fits->Result(), HttpResult::Success);
    EXPECT_EQ(fits->Data().size(), 99'000u);
    // Growth by plain doubling could pass the limit even when the body fits, say from 65,536 to
    // 131,072 bytes, so the capacity is checked as well as the size.
    EXPECT_LE(fits->Data().capacity(), options.maxBodyBytes);

    // /unmeasured announces no length, so the client can find the body too long only while
    // receiving it, after part of it has been stored.
    options.maxBodyBytes = 50'000;
    auto refused = Send(server.Url("/unmeasured"), options);
    ASSERT_TRUE(WaitDone(*refused));
    EXPECT_EQ(refused->Result(), HttpResult::DataProcessingError);
    EXPECT_EQ(refused->Error(), "The reply is longer than the limit of 50000 bytes");
    EXPECT_TRUE(refused->Data().empty());
    // The memory itself is given back, not just the size set to zero.
    EXPECT_EQ(refused->Data().capacity(), 0u);
}

// The worker may finish a transfer just after the request was released; what the
// request reports was settled at its release.
TEST_F(HttpRequestTest, ARequestReleasedUnfinishedStaysAbortedWhateverItsTransferComesTo) {
    int released = 0;
    // The release has to fall between the last byte and the end of the request. That is a matter
    // of timing, hence the many attempts.
    for (int attempt = 0; attempt < 40; ++attempt) {
        auto request = Send(server.Url("/unmeasured"));
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        // Spins without sleeping, since a pause of even a millisecond could miss the moment.
        while (request->BytesReceived() < 99'000 && !request->Poll() &&
               std::chrono::steady_clock::now() < deadline) {
        }
        if (request->IsDone()) continue; // finished before it could be released
        request->Dispose();
        ++released;
        std::this_thread::sleep_for(5ms); // the worker finishes the transfer, or drops it
        EXPECT_TRUE(request->Poll());
        EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
        EXPECT_EQ(request->Error(), "Request aborted");
        // The server had answered 200 and sent the whole body, yet an aborted request shows
        // neither.
        EXPECT_EQ(request->ResponseCode(), 0);
        EXPECT_TRUE(request->Data().empty());
    }
    // Had every attempt finished before its release, the checks above would never have run.
    EXPECT_GT(released, 0);
}

TEST_F(HttpRequestTest, TheServiceAnnouncesSendingEndingAndAbandoningOnceEach) {
    std::vector<std::string> heard;
    // All three events write to one list, so the comparison at the end covers their order and
    // their number as well as their content.
    http.sent.Subscribe([&](const HttpRequest& request) { heard.push_back("sent " + request.url()); });
    http.ended.Subscribe([&](const HttpRequest& request, const HttpOutcome& outcome) {
        heard.push_back("ended " + request.url() + " " + ToString(outcome.result) + " " +
                        std::to_string(outcome.responseCode) + " " + std::to_string(outcome.bytes));
    });
    http.abandoned.Subscribe(
        [&](const HttpRequest& request) { heard.push_back("abandoned " + request.url()); });

    auto ok = Send(server.Url("/ok"));
    ASSERT_TRUE(WaitDone(*ok));
    // A request can be sent once only, even after it has finished.
    EXPECT_THROW(ok->Send(), InvalidOperationException);
    ok.reset(); // done: nothing more to say
    auto endless = Send(server.Url("/endless"));
    // Drops the last reference to an unfinished request, which is announced as abandoned and not
    // as ended.
    endless.reset();
    EXPECT_THAT(heard, ::testing::ElementsAre(
                           "sent " + server.Url("/ok"), "ended " + server.Url("/ok") + " Success 200 10",
                           "sent " + server.Url("/endless"), "abandoned " + server.Url("/endless")));
    EXPECT_EQ(http.InFlightCount(), 0u);
    // An empty address is refused when the request is made, before anything is sent.
    EXPECT_THROW(http.Get(""), ArgumentException);
}

TEST_F(HttpRequestTest, WaitingForRepliesReportsThemInTheOrderSentAndStopsAtItsLimit) {
    std::vector<std::string> ended;
    http.ended.Subscribe(
        [&](const HttpRequest& request, const HttpOutcome&) { ended.push_back(request.url()); });
    // Sent first but answered last. The loop below waits until only this one is in flight, so the
    // replies are sure to arrive in the opposite order to the sending.
    auto first = Send(server.Url("/late")); // held until the other's reply is in
    auto quick = Send(server.Url("/ok"));
    while (http.InFlightCount() > 1) std::this_thread::sleep_for(1ms);
    late.Open();
    EXPECT_TRUE(http.WaitForReplies(60s));
    // Announced in the order sent, not in the order of arrival.
    EXPECT_THAT(ended, ::testing::ElementsAre(server.Url("/late"), server.Url("/ok")));
    // Reported, but the app reads them only from the next task moment on.
    EXPECT_FALSE(first->IsDone());
    EXPECT_FALSE(quick->IsDone());
    engine.Tick(0.016f);
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(quick->Text(), "hello body");

    // A reply held back: the wait gives up at its limit, or when the caller says so.
    late.Close();
    auto again = Send(server.Url("/late"));
    EXPECT_FALSE(http.WaitForReplies(50ms));
    int asked = 0;
    // The question is put again and again during the wait. The third answer is yes, which ends it
    // long before the 600 seconds are up.
    EXPECT_FALSE(http.WaitForReplies(600s, [&asked] { return ++asked == 3; }));
    EXPECT_EQ(asked, 3);
    // Giving up the wait does not give up the request: it is still in flight, and no further end
    // was announced.
    EXPECT_EQ(http.InFlightCount(), 1u);
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(HttpRequestTest, ARequestThatOutlivesItsEngineReadsAsAbortedUnlessItWasDone) {
    // An engine of its own, so that the test can destroy it while the fixture and its server live
    // on.
    auto service = std::make_unique<Engine>();
    auto done = service->GetService<HttpService>().Get(server.Url("/ok"));
    done->Send();
    ASSERT_TRUE(WaitDone(*done));
    auto running = service->GetService<HttpService>().Get(server.Url("/endless"));
    running->Send();
    service.reset();
    // What a finished request received belongs to the request, and so can still be read without
    // the engine.
    EXPECT_EQ(done->Text(), "hello body");
    EXPECT_TRUE(running->IsDone());
    EXPECT_EQ(running->Error(), "Request aborted");
    EXPECT_THROW(running->Send(), InvalidOperationException);
    // With the engine gone, disposing must still be harmless; the test asks only that the call
    // returns.
    running->Dispose();
}

class Downloader : public Component {
public:
    std::string outcome;
    // The address is taken by value because the coroutine reads it from its own frame. A reference
    // to the caller's temporary string could dangle once the coroutine is suspended.
    AsyncTask<> Fetch(std::string url) {
        auto request = engine().GetService<HttpService>().Get(url);
        request->Send();
        try {
            // A failed request throws here, on resuming, so success and failure part ways just as
            // with an ordinary call.
            co_await request;
            outcome = "body " + request->Text();
        } catch (const HttpRequestException& error) {
            outcome =
                "failed " + std::to_string(error.ResponseCode()) + " " + error.Error() + " / " + error.Text();
        }
    }
};

TEST_F(HttpRequestTest, AwaitingARequestResumesOnTheMainThreadAndRaisesItsFailure) {
    engine.log().setEchoToStderr(false);
    auto& ok = engine.scene().CreateObject("ok").AddComponent<Downloader>();
    auto& missing = engine.scene().CreateObject("missing").AddComponent<Downloader>();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id resumedOn;
    AsyncTask<> first = ok.Fetch(server.Url("/ok"));
    AsyncTask<> second = missing.Fetch(server.Url("/missing"));
    // The coroutine reaches its captures through this lambda object, which therefore has to stay
    // in scope until the watcher has resumed.
    auto watch = [&](Downloader& self, AsyncTask<> task) -> AsyncTask<> {
        co_await task;
        resumedOn = std::this_thread::get_id();
    };
    AsyncTask<> watcher = watch(ok, first);

    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The ticks are what resume the coroutines. The clock only keeps a lost reply from hanging the
    // test.
    while (!(first.IsCompleted() && second.IsCompleted()) && std::chrono::steady_clock::now() < deadline) {
        engine.Tick(0.016f);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(ok.outcome, "body hello body");
    EXPECT_EQ(missing.outcome, "failed 404 HTTP/1.1 404 Not Found / no such page");
    EXPECT_EQ(resumedOn, mainThread);
}

// A component that sends in its Update and waits there until the worker has the
// reply, so the reply is in before the frame's task moment.
class EagerSender : public Component {
public:
    std::string url;
    std::shared_ptr<HttpRequest> request;
    long resumedInFrame = 0;

protected:
    void Update() override {
        // Update runs every frame, but only the first one sends.
        if (request) return;
        HttpService& http = engine().GetService<HttpService>();
        request = http.Get(url);
        request->Send();
        while (http.InFlightCount() > 0) std::this_thread::sleep_for(1ms);
        Await();
    }

private:
    // The wait needs a coroutine of its own, since Update returns void and cannot await.
    AsyncTask<> Await() {
        co_await request;
        resumedInFrame = engine().time().frameCount;
    }
};

TEST_F(HttpRequestTest, AReplyReachesTheAppInTheTaskMomentOfAFrameAfterTheOneThatSentIt) {
    auto& sender = engine.scene().CreateObject("sender").AddComponent<EagerSender>();
    sender.url = server.Url("/ok");
    long endedInFrame = 0;
    http.ended.Subscribe(
        [&](const HttpRequest&, const HttpOutcome&) { endedInFrame = engine.time().frameCount; });
    // Frame 1: Update sends and blocks until the reply is in, yet neither the request nor the
    // ended event shows it during this frame.
    engine.Tick(0.016f);
    ASSERT_TRUE(sender.request);
    EXPECT_FALSE(sender.request->IsDone()) << "the reply came, but not for this frame";
    EXPECT_EQ(endedInFrame, 0);
    // Frame 2 delivers it: the event and the waiting coroutine both record frame count 2.
    engine.Tick(0.016f);
    EXPECT_EQ(endedInFrame, 2);
    EXPECT_EQ(sender.resumedInFrame, 2);
}

} // namespace
