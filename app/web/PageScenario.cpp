/*
 * Runs a scenario in short slices, alternating one frame with a check for replies. RunSlice
 * advances until its time is used up, replies are awaited or the run ends; AwaitingReplies holds
 * back the next frame through _waitingSince. Once _result is set, further calls only return false.
 */
#include "app/web/PageScenario.h"

#include <chrono>

#include <emscripten.h>

#include "platform/net/HttpService.h"

namespace Zelvane::App {

namespace {

ScenarioRunOptions PageRunOptions(std::ostream& timelineOut,
                                  const std::optional<std::string>& snapshotFolder) {
    ScenarioRunOptions options;
    options.app.outputs.snapshotFolder = snapshotFolder;
    options.content = "/content";
    options.timeline = &timelineOut;
    options.expectationEcho = &timelineOut;
    // The page waits between frames itself, without holding its thread.
    options.app.waitForReplies = false;
    return options;
}

} // namespace

// _options is declared before _run, so it is already filled when _run's constructor takes it.
PageScenario::PageScenario(const std::string& path, std::ostream& timelineOut,
                           const std::optional<std::string>& snapshotFolder)
    : _options(PageRunOptions(timelineOut, snapshotFolder)), _run(path, _options, nullptr) {}

bool PageScenario::AwaitingReplies(double nowSeconds) {
    if (!_waitingSince) return false;
    AppSession* session = _run.session();
    auto& http = session->engine().GetService<Platform::HttpService>();
    if (http.InFlightCount() > 0 && nowSeconds - *_waitingSince < AppSession::kRequestWaitLimitSeconds)
        return true;
    // What came lands now, between the two frames, as after the desktop runner's wait.
    http.WaitForReplies(std::chrono::duration<double>(0));
    _waitingSince.reset();
    return false;
}

bool PageScenario::RunSlice(double nowSeconds) {
    if (_result) return false;
    const double until = nowSeconds + kSliceSeconds;
    double now = nowSeconds;
    // Time is checked only between frames, so a long frame can overrun the slice.
    while (now < until) {
        if (AwaitingReplies(now)) return true;
        if (!_run.Advance()) {
            _result = _run.Finish();
            return false;
        }
        // Set even when nothing is in flight, so the next pass still lands what came before
        // advancing again.
        _waitingSince = now;
        now = emscripten_get_now() / 1000.0;
    }
    return true;
}

} // namespace Zelvane::App
