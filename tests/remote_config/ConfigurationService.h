#pragma once
// A configuration service on 127.0.0.1: answers every configuration request
// with the reply set last (status, body, delay before answering) and keeps the
// paths it was asked for.

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "platform/net/LoopbackHttpServer.h"

namespace Zelvane::Testing {

struct ConfigurationReply {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};
};

class ConfigurationService {
public:
    ConfigurationService() {
        _server.routes.Get(R"(/.*)", [this](const httplib::Request&, httplib::Response& response) {
            const ConfigurationReply reply = Current();
            std::this_thread::sleep_for(reply.delay);
            response.status = reply.status;
            response.set_content(reply.body, "application/json");
        });
        _server.Start();
    }

    void Reply(ConfigurationReply reply) {
        std::lock_guard lock(_mutex);
        _reply = std::move(reply);
    }
    void Reply(std::string body) { Reply(ConfigurationReply{200, std::move(body)}); }

    // The base address the client is given: no trailing slash.
    std::string BaseUrl() const { return _server.Url(""); }
    std::vector<std::string> Paths() { return _server.Paths(); }

private:
    ConfigurationReply Current() {
        std::lock_guard lock(_mutex);
        return _reply;
    }

    std::mutex _mutex;
    ConfigurationReply _reply;
    // Last, so it stops (and a late reply in its thread ends) before the reply it reads goes.
    LoopbackHttpServer _server;
};

} // namespace Zelvane::Testing
