#pragma once
// A scenario of the pack run on the page, its timeline printed as `zelvane run`
// prints it. Each frame the browser draws runs as many of the scenario's frames
// as fit in a slice of it, and none while a request is in flight: where the
// desktop's runner waits after a frame for the replies in flight (up to
// AppSession::kRequestWaitLimitSeconds), the page looks again at its next frame,
// then lets them land between the two frames as the runner does, so the
// timeline is the same frame for frame.

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/scenario/ScenarioRun.h"

namespace Zelvane::App {

class PageScenario {
public:
    static constexpr double kSliceSeconds = 0.012; // of each page frame, so the page stays live

    // With `snapshotFolder`, each `snapshot NAME` also writes NAME.png of the screen there, as
    // `zelvane run --snapshots` does.
    PageScenario(const std::string& path, std::ostream& timelineOut,
                 const std::optional<std::string>& snapshotFolder);

    // Runs what the slice allows; false once the run has ended (its result is then there).
    bool RunSlice(double nowSeconds);
    const std::optional<ScenarioRunResult>& result() const { return _result; }

private:
    // True while a reply is awaited and the limit has not passed.
    bool AwaitingReplies(double nowSeconds);

    ScenarioRunOptions _options;
    ScenarioFileRun _run;
    std::optional<double> _waitingSince; // when the last frame ended, while its replies are awaited
    std::optional<ScenarioRunResult> _result;
};

} // namespace Zelvane::App
