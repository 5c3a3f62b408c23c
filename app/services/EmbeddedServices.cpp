/*
 * Serves the pack's videos and configuration files over HTTP on the loopback address, from a
 * thread of its own. Going online creates a new server and going offline destroys it, while the
 * port and the delay live in State and survive the change. Requests run on the server's threads:
 * they wait out the delay, then answer with a file or a 404. SetOnline and the destructor start
 * and stop the server without a lock, so calls to them must not overlap.
 */
#include "app/services/EmbeddedServices.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <httplib.h>

namespace Zelvane::App {

struct EmbeddedServices::State {
    explicit State(std::filesystem::path folder) : pack(std::move(folder)) {}

    void Start();
    void Stop();
    void Wait() const;

    std::filesystem::path pack;
    int port = 0;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    // Atomic, as is closing, because request threads read them while the owner's thread may write.
    std::atomic<float> delaySeconds = 0;
    std::atomic<bool> closing = false;
};

namespace {

// A name inside the served folder: no separators, no parent steps, no hidden files.
bool IsPlainName(const std::string& name) {
    // The test for a leading dot covers "." and ".." as well as hidden files.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.front() != '.';
}

bool ReadFile(const std::filesystem::path& path, std::string& body) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    // An empty file sets the fail bit on text, not on in; the function still returns true with an
    // empty body.
    text << in.rdbuf();
    body = text.str();
    return true;
}

} // namespace

EmbeddedServices::EmbeddedServices(std::filesystem::path packFolder)
    : _state(std::make_unique<State>(std::move(packFolder))) {
    _state->Start();
}

EmbeddedServices::~EmbeddedServices() {
    // Must be set before Stop: requests sleeping in Wait then leave after a nap of at most 20 ms,
    // instead of holding up the join for their whole delay.
    _state->closing = true;
    _state->Stop();
}

std::string EmbeddedServices::VideoStoreUrl() const {
    return "http://127.0.0.1:" + std::to_string(_state->port) + "/videos/";
}

std::string EmbeddedServices::ConfigServiceUrl() const {
    return "http://127.0.0.1:" + std::to_string(_state->port);
}

void EmbeddedServices::SetOnline(bool online) {
    if (online && !_state->server) _state->Start();
    if (!online && _state->server) _state->Stop();
}

bool EmbeddedServices::online() const { return _state->server != nullptr; }

void EmbeddedServices::SetDelay(float seconds) { _state->delaySeconds = seconds; }

float EmbeddedServices::delay() const { return _state->delaySeconds; }

void EmbeddedServices::State::Wait() const {
    // Read once, so a changed delay applies to later requests and not to one already waiting.
    const float seconds = delaySeconds;
    if (seconds <= 0) return;
    const auto delay =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<float>(seconds));
    // In short naps, so services that close (a run that ends, or is stopped) need not sit the delay out.
    const auto until = std::chrono::steady_clock::now() + delay;
    // The last nap is cut to the time left: a delay of 0.05 s sleeps about 20, 20 and 10 ms.
    while (!closing && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            until - std::chrono::steady_clock::now(), std::chrono::milliseconds(20)));
}

void EmbeddedServices::State::Start() {
    auto made = std::make_unique<httplib::Server>();
    // One request per connection, so stopping never waits on a kept-alive client.
    made->set_keep_alive_max_count(1);
    const auto serve = [this](const std::filesystem::path& folder, const std::string& name, const char* type,
                              httplib::Response& response) {
        // Comes before the lookup, so a 404 is delayed just like a found file.
        Wait();
        std::string body;
        if (IsPlainName(name) && ReadFile(folder / name, body)) {
            response.set_content(body, type);
        } else {
            response.status = 404;
            response.set_content("not found: " + name, "text/plain");
        }
    };
    made->Get(R"(/videos/([^/]+))",
              [this, serve](const httplib::Request& request, httplib::Response& response) {
                  serve(pack / "videos", request.matches[1], "video/mp4", response);
              });
    made->Get(R"(/api/1\.0/configurations/([^/]+))", [this, serve](const httplib::Request& request,
                                                                   httplib::Response& response) {
        // The suffix is added here, so a request for configurations/main reads config/main.json.
        serve(pack / "config", std::string(request.matches[1]) + ".json", "application/json", response);
    });
    // Port 0 marks the first start, when the system picks a free port. Later starts must get the
    // same one again, because callers may still hold URLs built from it.
    if (port == 0) {
        port = made->bind_to_any_port("127.0.0.1");
    } else if (!made->bind_to_port("127.0.0.1", port)) {
        throw std::runtime_error("the embedded services cannot listen on port " + std::to_string(port) +
                                 " again");
    }
    if (port <= 0) throw std::runtime_error("the embedded services found no free port on 127.0.0.1");
    // The thread uses a plain pointer while server keeps ownership. It stays valid because Stop
    // joins the thread before it resets server.
    httplib::Server* running = made.get();
    server = std::move(made);
    thread = std::thread([running] { running->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits for the listening loop, so that a stop or a request right after Start meets a running
    // server.
    while (!running->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void EmbeddedServices::State::Stop() {
    if (!server) return;
    server->stop();
    if (thread.joinable()) thread.join();
    server.reset();
}

} // namespace Zelvane::App
