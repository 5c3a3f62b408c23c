#include "app/services/EmbeddedServices.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <httplib.h>

namespace Zelvane::App {

namespace {

// A name inside the served folder: no separators, no parent steps, no hidden files.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.front() != '.';
}

bool ReadFile(const std::filesystem::path& path, std::string& body) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    body = text.str();
    return true;
}

} // namespace

EmbeddedServices::EmbeddedServices(std::filesystem::path packFolder) : _pack(std::move(packFolder)) {
    Start();
}

EmbeddedServices::~EmbeddedServices() {
    _closing = true;
    Stop();
}

std::string EmbeddedServices::VideoStoreUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port) + "/videos/";
}

std::string EmbeddedServices::ConfigServiceUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

void EmbeddedServices::SetOnline(bool online) {
    if (online && !_server) Start();
    if (!online && _server) Stop();
}

void EmbeddedServices::Wait() {
    const float seconds = _delaySeconds;
    if (seconds <= 0) return;
    const auto delay =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<float>(seconds));
    // In short naps, so services that close (a run that ends, or is stopped) need not sit the delay out.
    const auto until = std::chrono::steady_clock::now() + delay;
    while (!_closing && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            until - std::chrono::steady_clock::now(), std::chrono::milliseconds(20)));
}

void EmbeddedServices::Start() {
    auto server = std::make_unique<httplib::Server>();
    // One request per connection, so stopping never waits on a kept-alive client.
    server->set_keep_alive_max_count(1);
    const auto serve = [this](const std::filesystem::path& folder, const std::string& name, const char* type,
                              httplib::Response& response) {
        Wait();
        std::string body;
        if (IsPlainName(name) && ReadFile(folder / name, body)) {
            response.set_content(body, type);
        } else {
            response.status = 404;
            response.set_content("not found: " + name, "text/plain");
        }
    };
    server->Get(R"(/videos/([^/]+))",
                [this, serve](const httplib::Request& request, httplib::Response& response) {
                    serve(_pack / "videos", request.matches[1], "video/mp4", response);
                });
    server->Get(R"(/api/1\.0/configurations/([^/]+))", [this, serve](const httplib::Request& request,
                                                                     httplib::Response& response) {
        serve(_pack / "config", std::string(request.matches[1]) + ".json", "application/json", response);
    });
    if (_port == 0) {
        _port = server->bind_to_any_port("127.0.0.1");
    } else if (!server->bind_to_port("127.0.0.1", _port)) {
        throw std::runtime_error("the embedded services cannot listen on port " + std::to_string(_port) +
                                 " again");
    }
    if (_port <= 0) throw std::runtime_error("the embedded services found no free port on 127.0.0.1");
    httplib::Server* running = server.get();
    _server = std::move(server);
    _thread = std::thread([running] { running->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!running->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void EmbeddedServices::Stop() {
    if (!_server) return;
    _server->stop();
    if (_thread.joinable()) _thread.join();
    _server.reset();
}

} // namespace Zelvane::App
