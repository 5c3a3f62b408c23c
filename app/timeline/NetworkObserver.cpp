#include "app/timeline/NetworkObserver.h"

#include "platform/media/MediaLog.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpService.h"
#include "platform/storage/Storage.h"

namespace Zelvane::App {

using Platform::HttpRequest;
using Platform::HttpResult;

namespace {
const char* Outcome(HttpResult result) {
    switch (result) {
    case HttpResult::Success:
        return "succeeded";
    case HttpResult::ConnectionError:
        return "connection error";
    case HttpResult::ProtocolError:
        return "HTTP error";
    case HttpResult::DataProcessingError:
        return "data-processing error";
    default:
        return "ended";
    }
}
} // namespace

NetworkObserver::NetworkObserver(Platform::Engine& engine, Timeline& timeline)
    : _engine(engine), _timeline(timeline) {
    _media = engine.GetService<Platform::MediaLog>().eventRaised.Subscribe(
        [this](const Platform::MediaEvent& event) {
            const std::string kind = Platform::ToString(event.kind);
            Emit("media",
                 kind + (event.object.empty() ? "" : " " + event.object) +
                     (event.detail.empty() ? "" : ": " + event.detail),
                 {{"kind", kind}, {"object", event.object}, {"detail", event.detail}});
        });
    auto& http = engine.GetService<Platform::HttpService>();
    _sent = http.sent.Subscribe([this](const HttpRequest& request) {
        Emit("http", "GET " + request.url(), {{"url", request.url()}, {"state", "sent"}});
    });
    _ended = http.ended.Subscribe([this](const HttpRequest& request, const Platform::HttpOutcome& outcome) {
        Report(request.url(), outcome);
    });
    _abandoned = http.abandoned.Subscribe([this](const HttpRequest& request) {
        Emit("http", "released before it ended: " + request.url(),
             {{"url", request.url()}, {"state", "released"}});
    });
    _written = engine.GetService<Platform::Storage>().fileWritten.Subscribe([this](const std::string& path) {
        Emit("file", "written " + path, {{"path", path}});
    });
}

NetworkObserver::~NetworkObserver() {
    _engine.GetService<Platform::MediaLog>().eventRaised.Unsubscribe(_media);
    auto& http = _engine.GetService<Platform::HttpService>();
    http.sent.Unsubscribe(_sent);
    http.ended.Unsubscribe(_ended);
    http.abandoned.Unsubscribe(_abandoned);
    _engine.GetService<Platform::Storage>().fileWritten.Unsubscribe(_written);
}

void NetworkObserver::Emit(const std::string& event, const std::string& text,
                           const std::vector<TimelineField>& fields) {
    _timeline.Emit(StampOf(_engine.time()), event, text, fields);
}

void NetworkObserver::Report(const std::string& url, const Platform::HttpOutcome& outcome) {
    const std::string state = Outcome(outcome.result);
    std::string text = state + " " + url + " (" + std::to_string(outcome.responseCode) + ", " +
                       std::to_string(outcome.bytes) + " bytes)";
    if (!outcome.error.empty()) text += ": " + outcome.error;
    Emit("http", text,
         {{"url", url},
          {"state", state},
          {"status", std::to_string(outcome.responseCode), true},
          {"bytes", std::to_string(outcome.bytes), true}});
}

} // namespace Zelvane::App
