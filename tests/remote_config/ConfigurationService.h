#pragma once
// A configuration service on 127.0.0.1: answers every configuration request
// with the reply set last (status, body, and whether it is held back until the
// test lets it go) and keeps the paths it was asked for.

#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/net/LoopbackHttpServer.h"

namespace Zelvane::Testing {

struct ConfigurationReply {
    int status = 200;
    std::string body;
    bool held = false; // sent only once the test calls Release (or the service goes)
};

class ConfigurationService {
public:
    ConfigurationService() {
        _server.routes.Get(R"(/.*)", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(_mutex);
            const ConfigurationReply reply = _reply;
            ++_asked;
            _changed.notify_all();
            if (reply.held) _changed.wait(lock, [this] { return _released; });
            response.status = reply.status;
            response.set_content(reply.body, "application/json");
        });
        _server.Start();
    }
    ~ConfigurationService() { Release(); }

    void Reply(ConfigurationReply reply) {
        std::lock_guard lock(_mutex);
        _reply = std::move(reply);
    }
    void Reply(std::string body) { Reply(ConfigurationReply{200, std::move(body)}); }
    // Lets every held reply go, now and from now on.
    void Release() {
        std::lock_guard lock(_mutex);
        _released = true;
        _changed.notify_all();
    }
    // Waits until the service has been asked `count` times in all.
    void WaitUntilAsked(int count) {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return _asked >= count; });
    }

    // The base address the client is given: no trailing slash.
    std::string BaseUrl() const { return _server.Url(""); }
    std::vector<std::string> Paths() { return _server.Paths(); }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    ConfigurationReply _reply;
    int _asked = 0;
    bool _released = false;
    // Last, so it stops before the reply it reads goes: a late answer may still be running.
    LoopbackHttpServer _server;
};

} // namespace Zelvane::Testing
