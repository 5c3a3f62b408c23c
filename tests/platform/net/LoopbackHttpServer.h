#pragma once
// A real HTTP server on 127.0.0.1 with a free port, for tests that talk to the
// HTTP layer. Add routes to `routes`, then Start(); the server stops with the
// object. Paths of the requests it received are kept in order.

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Zelvane::Testing {

class LoopbackHttpServer {
public:
    LoopbackHttpServer() {
        // One request per connection: a kept-alive connection would hold the server's stop for seconds.
        routes.set_keep_alive_max_count(1);
        port = routes.bind_to_any_port("127.0.0.1");
        // Kept before the route answers: the logger runs after the reply went out, so a client
        // could hold the reply while the path was not yet kept.
        routes.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
            std::lock_guard lock(_mutex);
            _paths.push_back(request.path);
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
    ~LoopbackHttpServer() {
        routes.stop();
        if (_thread.joinable()) _thread.join();
    }

    void Start() {
        _thread = std::thread([this] { routes.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!routes.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    std::vector<std::string> Paths() {
        std::lock_guard lock(_mutex);
        return _paths;
    }

    // A loopback address on which nothing listens.
    static std::string RefusingUrl(const std::string& path) {
        // Bind a port, then close it without listening: connections to it are refused.
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const bool bound = probe >= 0 &&
                           ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                           ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        if (probe >= 0) ::close(probe);
        if (!bound) throw std::runtime_error("No loopback port could be bound for a refusing address");
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
    }

    httplib::Server routes;
    int port = 0;

private:
    std::thread _thread;
    std::mutex _mutex;
    std::vector<std::string> _paths;
};

} // namespace Zelvane::Testing
