#pragma once
// A loopback video store for the video components' tests: serves the bodies
// put into it under their paths, answers everything else with 404, and records
// the most requests it ever served at the same time.

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

#include "platform/net/LoopbackHttpServer.h"

namespace Zelvane::Testing {

struct StoredReply {
    int status = 200;
    std::string body;
    // Sent only as the store goes: a download still on its way, whatever the machine's speed.
    bool held = false;
};

class VideoStore {
public:
    explicit VideoStore(std::map<std::string, StoredReply> replies) : _replies(std::move(replies)) {
        server.routes.Get(".*", [this](const httplib::Request& request, httplib::Response& reply) {
            const int now = ++_inFlight;
            for (int seen = _mostInFlight; now > seen && !_mostInFlight.compare_exchange_weak(seen, now);) {
            }
            std::this_thread::sleep_for(
                std::chrono::milliseconds(5)); // overlapping downloads would show here
            const auto found = _replies.find(request.path);
            if (found != _replies.end() && found->second.held) {
                std::unique_lock lock(_mutex);
                _closing.wait(lock, [this] { return _closed; });
            }
            if (found == _replies.end()) {
                reply.status = 404;
                reply.set_content("not found", "text/plain");
            } else {
                reply.status = found->second.status;
                reply.set_content(found->second.body, "application/octet-stream");
            }
            --_inFlight;
        });
        server.Start();
    }
    ~VideoStore() {
        std::lock_guard lock(_mutex);
        _closed = true;
        _closing.notify_all();
    }

    std::string Folder() const { return server.Url("/Resources/"); }
    int MostInFlight() const { return _mostInFlight; }

private:
    std::map<std::string, StoredReply> _replies;
    std::mutex _mutex;
    std::condition_variable _closing;
    bool _closed = false;
    std::atomic<int> _inFlight = 0;
    std::atomic<int> _mostInFlight = 0;

public:
    // Last, so it stops (waiting for the replies it is sending) before what they read goes.
    LoopbackHttpServer server;
};

inline std::string FixtureBytes(const std::string& name) {
    std::ifstream file(std::string(ZELVANE_SOURCE_DIR) + "/tests/fixtures/media/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// A video of `size` bytes that names its fragment, so files can be told apart:
// a one-picture clip of 817 bytes, then the name and padding, which the demuxer
// ignores. Sizes from about 850 bytes up.
inline std::string VideoBytes(const std::string& name, std::size_t size) {
    std::string body = FixtureBytes("tiny.mp4") + " video " + name + " ";
    body.resize(size, '.');
    return body;
}

// Bytes of that size that no demuxer opens, naming what they stand for.
inline std::string NoiseBytes(const std::string& name, std::size_t size) {
    std::string body = "noise " + name + " ";
    body.resize(size, '.');
    return body;
}

// A real video of three seconds of colour, 64 × 48.
inline std::string PlayableVideoBytes() { return FixtureBytes("colours.mp4"); }

} // namespace Zelvane::Testing
