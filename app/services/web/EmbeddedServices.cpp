// In the browser the page's own server serves the run's services (scripts/web
// serve), under /services/ID/ for a run ID of this session's own, so two pages
// never share whether their services are online. Taking them offline or making
// them slow is told to that server by a control request the page waits for
// (a few milliseconds on the page's own host), so the next request already
// meets the new state.

#include "app/services/EmbeddedServices.h"

#include <cstdlib>
#include <stdexcept>

#include <emscripten.h>

namespace Zelvane::App {

namespace {

// clang-format off
// "http://127.0.0.1:8080/services/1f0c…": the page's origin and a new run's own folder.
EM_JS(char*, ZelvaneServicesBase, (), {
    const id = Array.from(crypto.getRandomValues(new Uint8Array(8)), (b) => b.toString(16).padStart(2, '0')).join("");
    const text = location.origin + '/services/' + id;
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
});

// The server's status for the control, 0 when it could not be reached.
EM_JS(int, ZelvaneServicesControl, (const char* url, const char* body), {
    const request = new XMLHttpRequest();
    try {
        request.open('POST', UTF8ToString(url), false);
        request.setRequestHeader('Content-Type', 'application/x-www-form-urlencoded');
        request.send(UTF8ToString(body));
        return request.status;
    } catch (error) {
        return 0;
    }
});
// clang-format on

} // namespace

struct EmbeddedServices::State {
    std::string base;
    bool online = true;
    float delaySeconds = 0;

    void Control(const std::string& setting) const {
        const int status = ZelvaneServicesControl((base + "/control").c_str(), setting.c_str());
        if (status != 200)
            throw std::runtime_error("the page's server did not take '" + setting + "' (status " +
                                     std::to_string(status) + "): is it scripts/web serve?");
    }
};

EmbeddedServices::EmbeddedServices(std::filesystem::path) : _state(std::make_unique<State>()) {
    char* base = ZelvaneServicesBase();
    _state->base = base;
    std::free(base);
}

EmbeddedServices::~EmbeddedServices() = default;

std::string EmbeddedServices::VideoStoreUrl() const { return _state->base + "/videos/"; }

std::string EmbeddedServices::ConfigServiceUrl() const { return _state->base; }

void EmbeddedServices::SetOnline(bool online) {
    _state->Control(online ? "online=1" : "online=0");
    _state->online = online;
}

bool EmbeddedServices::online() const { return _state->online; }

void EmbeddedServices::SetDelay(float seconds) {
    _state->Control("delay=" + std::to_string(seconds));
    _state->delaySeconds = seconds;
}

float EmbeddedServices::delay() const { return _state->delaySeconds; }

} // namespace Zelvane::App
