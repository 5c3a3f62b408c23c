#pragma once
// One call that runs the app through a scenario file, for `zelvane run` and for
// programs that embed the app: the pack is loaded, the session made, the
// scenario checked line by line and then run, and what the app did reaches the
// caller's listener as typed timeline events (and, when asked, a printed timeline).

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/session/AppSession.h"
#include "app/timeline/Timeline.h"

namespace Zelvane::App {

struct ScenarioRunOptions {
    // The content pack folder; the installed demo pack when absent (see DefaultContentFolder).
    std::optional<std::string> content;
    // Data folder, service addresses, camera, recording: as `zelvane run` takes them.
    AppOptions app;
    // Where the timeline is printed, with its summary line; nothing is printed when null.
    std::ostream* timeline = nullptr;
    TimelineStyle style;
    // A warning, error or exception in the log fails the run, as a failed expectation does.
    bool strict = false;
    // Hears each failed expectation as it happens (FILE:LINE: expected ..., saw ...).
    std::ostream* expectationEcho = nullptr;
    // Asked between frames: a signal number other than 0 stops the run there (see AppSession::interruption).
    std::function<int()> interruption;
};

// Why a run stopped short, or None when the scenario ran to its end.
enum class ScenarioFault {
    None,
    Content,  // the content pack is bad (the message names file and line)
    Scenario, // the scenario is bad or cannot be read (FILE:LINE: message)
    Setting,  // a service address or configuration state is malformed
    Camera,   // the camera source or a reference picture cannot be read, or the camera failed
    Output,   // a recording, snapshot or sound file cannot be made, or nothing can be drawn
    Busy,     // another run holds the data folder
    Expected, // the scenario ran to its end, but an expectation failed or, when strict, the log had problems
    Interrupted, // a signal stopped the run between two frames; what it wrote is complete up to there
};

struct ScenarioRunResult {
    // Like `zelvane run`'s exit code: 0 ran to its end with every expectation held, 1 an
    // expectation, the pack, camera or an output failed, 2 the scenario or a setting is bad,
    // 128 + the signal's number when one stopped it (130 for SIGINT, 143 for SIGTERM).
    int status = 0;
    ScenarioFault fault = ScenarioFault::None;
    std::string message; // what went wrong, a line each, empty when nothing did
    // What the run did, as far as it went (all zero when it stopped before the first frame).
    TimelineSummary summary;
    int expectationsHeld = 0;
    int expectationsFailed = 0;
};

// Runs the scenario at `path`; `listener` (may be null) hears every event as it happens.
// Faults of the pack, the scenario, the settings and the outputs come back in the result;
// nothing is written to standard error.
ScenarioRunResult RunScenarioFile(const std::string& path, const ScenarioRunOptions& options,
                                  TimelineListener* listener);

class ScenarioPlayer;

// The same run, advanced by its caller a frame at a time: a page runs the next frame
// when the browser asks for one. RunScenarioFile advances it to its end at once.
class ScenarioFileRun {
public:
    // Loads the pack, makes the session and reads the scenario; a fault of any of them
    // ends the run before its first frame.
    ScenarioFileRun(const std::string& path, const ScenarioRunOptions& options, TimelineListener* listener);
    ~ScenarioFileRun();
    ScenarioFileRun(const ScenarioFileRun&) = delete;
    ScenarioFileRun& operator=(const ScenarioFileRun&) = delete;

    // Runs the steps up to the next frame and that frame; false once the run has ended.
    bool Advance();
    // The run's session, null when it stopped before making one.
    AppSession* session() { return _session.get(); }
    // Ends the run (outputs completed, summary printed) and says how it went.
    ScenarioRunResult Finish();

private:
    void Fail(std::exception_ptr error);
    TimelineSummary Summary() const;

    const ScenarioRunOptions& _options;
    std::ostream _discarded;
    std::unique_ptr<Timeline> _timeline;
    std::unique_ptr<TimelineListener> _echo;
    std::unique_ptr<ContentPack> _pack;
    std::unique_ptr<AppSession> _session; // goes before the timeline it reports to
    std::unique_ptr<ScenarioPlayer> _player;
    std::optional<ScenarioRunResult> _failed;
};

} // namespace Zelvane::App
