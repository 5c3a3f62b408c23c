/*
 * Keeps a clock that moves by the configured delay of each configuration request, and not by real
 * time; a subscription to sent requests sets the pending delay and Now adds it.
 */
#include "app/services/ScriptedTime.h"

#include "app/services/EmbeddedServices.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpService.h"

namespace Zelvane::App {

ScriptedTime::ScriptedTime(Platform::Engine& engine, const EmbeddedServices& services)
    : _engine(engine), _services(services) {
    _sent = _engine.GetService<Platform::HttpService>().sent.Subscribe(
        [this](const Platform::HttpRequest& request) {
            if (!request.url().starts_with(_services.ConfigServiceUrl())) return;
            // Banks a delay not yet looked past, so two requests of 2 s in a row still add up to 4
            // s.
            _passed += _pending;
            _pending = std::chrono::round<std::chrono::microseconds>(
                std::chrono::duration<float>(std::max(_services.delay(), 0.0f)));
            _looks = 0;
        });
}

ScriptedTime::~ScriptedTime() { _engine.GetService<Platform::HttpService>().sent.Unsubscribe(_sent); }

Platform::WallClock::TimePoint ScriptedTime::Now() {
    if (++_looks > 1) {
        _passed += _pending;
        _pending = {};
    }
    return Platform::WallClock::TimePoint(_passed);
}

} // namespace Zelvane::App
