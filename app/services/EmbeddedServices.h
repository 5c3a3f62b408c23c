#pragma once
// The remote services of a run, served from the content pack:
//   GET /videos/NAME                         the video store: files of <pack>/videos/
//   GET /api/1.0/configurations/STATE        the configuration service: <pack>/config/STATE.json
// On the desktop an HTTP server of the run's own on 127.0.0.1 serves them; in the
// browser the page's own server does (scripts/web serve), under an address of
// this run's own. A scenario can take them offline (connections refused), bring
// them back at the same address, or make them slow.

#include <filesystem>
#include <memory>
#include <string>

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
    bool online() const;
    // Seconds every reply waits before it is sent; 0 turns it off.
    void SetDelay(float seconds);
    float delay() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Zelvane::App
