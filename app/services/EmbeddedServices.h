#pragma once
// The remote services of a run, served from the content pack on 127.0.0.1:
//   GET /videos/NAME                         the video store: files of <pack>/videos/
//   GET /api/1.0/configurations/STATE        the configuration service: <pack>/config/STATE.json
// A scenario can take them offline (connections refused), bring them back on the
// same port, or make them slow.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace Zelvane::App {

class EmbeddedServices {
public:
    explicit EmbeddedServices(std::filesystem::path packFolder);
    EmbeddedServices(const EmbeddedServices&) = delete;
    EmbeddedServices& operator=(const EmbeddedServices&) = delete;
    ~EmbeddedServices();

    // The folder address of the video store, ending in "/".
    std::string VideoStoreUrl() const;
    // The base address of the configuration service.
    std::string ConfigServiceUrl() const;

    void SetOnline(bool online);
    bool online() const { return _server != nullptr; }
    // Seconds every reply waits before it is sent; 0 turns it off.
    void SetDelay(float seconds) { _delaySeconds = seconds; }
    float delay() const { return _delaySeconds; }

private:
    void Start();
    void Stop();
    void Wait();

    std::filesystem::path _pack;
    int _port = 0;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    std::atomic<float> _delaySeconds = 0;
    std::atomic<bool> _closing = false;
};

} // namespace Zelvane::App
