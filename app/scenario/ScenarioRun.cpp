/*
 * Carries one scenario from loading to a result with an exit status. The ScenarioFileRun
 * constructor builds timeline, pack, session and player in that order, Advance plays a frame at a
 * time, and Finish completes the outputs and judges the run. Exceptions caught in these three go
 * to Fail, which turns the kinds it knows into a result kept in _failed; once that is set, Advance
 * refuses to go on and Finish returns it. RunScenarioFile simply drives the three in sequence.
 */
#include "app/scenario/ScenarioRun.h"

#include <memory>
#include <optional>

#include "app/content/ContentError.h"
#include "app/content/ContentPackLoader.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioPlayer.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/support/InterruptSignals.h"
#include "app/timeline/TextEscapes.h"
#include "platform/core/Errors.h"
#include "platform/media/MediaException.h"
#include "platform/render/RenderException.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/vision/CameraTrackingBackend.h"
#include "platform/vision/VisionException.h"

namespace Zelvane::App {

namespace {

// Failed expectations are told as they happen, as the timeline prints them.
class ExpectationEcho final : public TimelineListener {
public:
    // Both references are kept, so the stream and the timeline must outlive the echo.
    ExpectationEcho(std::ostream& out, const Timeline& timeline) : _out(out), _timeline(timeline) {}
    void OnEvent(const TimelineEvent& event) override {
        if (event.kind == "expect") _out << TerminalText(_timeline.Stable(event.text)) << "\n";
    }

private:
    std::ostream& _out;
    const Timeline& _timeline;
};

std::string Counted(int count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What the run's own checks say of a run that reached its end: nothing when they held.
std::string CheckedOutcome(const ScenarioRunResult& result, bool strict) {
    // With 1 failed and 4 held the message is "1 of 5 expectations failed". With strict set and a
    // single warning, a line "--strict: the log has 1 warning and 0 errors" follows it.
    std::string message;
    if (result.expectationsFailed > 0) {
        const int checked = result.expectationsFailed + result.expectationsHeld;
        message = std::to_string(result.expectationsFailed) + " of " +
                  Counted(checked, "expectation", "expectations") + " failed";
    }
    const int problems = result.summary.warnings + result.summary.errors;
    if (strict && problems > 0) {
        if (!message.empty()) message += "\n";
        message += "--strict: the log has " + Counted(result.summary.warnings, "warning", "warnings") +
                   " and " + Counted(result.summary.errors, "error", "errors");
    }
    return message;
}

// A run stopped between two frames: its recording and sound file completed up to the last
// frame (or, when that fails, said so), the timeline closed with its summary.
ScenarioRunResult Interrupted(int signal, AppSession& session, Timeline& timeline,
                              const ScenarioRunOptions& options) {
    const Platform::Time& time = session.engine().time();
    ScenarioRunResult result{InterruptSignals::ExitCode(signal),
                             ScenarioFault::Interrupted,
                             {},
                             timeline.Summary(time.frameCount, time.time)};
    result.message =
        InterruptSignals::Name(signal) + ": stopped after frame " + std::to_string(time.frameCount);
    // Completing the outputs can itself fail. The exception's text then takes the place of the
    // "complete up to it" words, and the run is still reported as interrupted.
    try {
        session.outputs().Finish();
        if (const auto& film = options.app.outputs.recordFile)
            result.message += ", " + *film + " complete up to it";
    } catch (const Platform::MediaException& error) {
        result.message += ", " + std::string(error.what());
    }
    if (options.timeline) timeline.PrintSummary(result.summary);
    return result;
}

} // namespace

// The options are kept by reference, so they must outlive the run. Without a timeline stream, the
// timeline writes to _discarded, which has no buffer and drops what it is given; listeners are
// attached either way.
ScenarioFileRun::ScenarioFileRun(const std::string& path, const ScenarioRunOptions& options,
                                 TimelineListener* listener)
    : _options(options), _discarded(nullptr),
      _timeline(
          std::make_unique<Timeline>(options.timeline ? *options.timeline : _discarded, options.style)) {
    // Listeners are attached before the session exists, so that they are in place for events
    // reported while it is being made.
    if (listener) _timeline->AddListener(*listener);
    if (options.expectationEcho) {
        _echo = std::make_unique<ExpectationEcho>(*options.expectationEcho, *_timeline);
        _timeline->AddListener(*_echo);
    }
    try {
        // Each stage needs the one before: the session refers to the pack, and parsing asks the
        // session. A stage that throws leaves the later pointers null, which Advance and Summary
        // test for.
        _pack = ContentPackLoader().Load(options.content.value_or(DefaultContentFolder().string()));
        _session = std::make_unique<AppSession>(*_pack, *_timeline, options.app);
        _session->interruption = options.interruption;
        // Parsing needs facts only the session knows, namely which scene indexes exist and whether
        // there is a camera, so that the scenario's lines can be checked against them before the
        // first frame.
        ScenarioParseState state;
        state.hasScene = [this](int index) { return _session->engine().HasScene(index); };
        state.camera = _session->camera() != nullptr;
        _player = std::make_unique<ScenarioPlayer>(ScenarioRunner::ParseFile(path, state));
    } catch (...) {
        Fail(std::current_exception());
    }
}

ScenarioFileRun::~ScenarioFileRun() {
    // The session goes first because it reports to the timeline, and the echo is detached while
    // both it and the timeline still exist.
    _session.reset();
    if (_echo) _timeline->RemoveListener(*_echo);
}

bool ScenarioFileRun::Advance() {
    // A null player means that the constructor stopped early.
    if (_failed || !_player) return false;
    try {
        return _player->Step(*_session);
    } catch (...) {
        Fail(std::current_exception());
        return false;
    }
}

TimelineSummary ScenarioFileRun::Summary() const {
    // Fail can call this from the constructor before there is a session; the summary is then the
    // default one.
    if (!_session) return TimelineSummary{};
    const Platform::Time& time = _session->engine().time();
    return _timeline->Summary(time.frameCount, time.time);
}

void ScenarioFileRun::Fail(std::exception_ptr error) {
    const auto failed = [this](ScenarioFault fault, std::string message) {
        // A bad scenario or setting gives 2, the other faults passed here give 1. The summary is
        // taken at this moment, so it covers the frames run before the fault.
        const int status = fault == ScenarioFault::Scenario || fault == ScenarioFault::Setting ? 2 : 1;
        _failed = ScenarioRunResult{status, fault, std::move(message), Summary()};
    };
    try {
        // Rethrowing gets the exception's type back, so the constructor, Advance and Finish share
        // one mapping. Handlers are tried from the top, so a derived type must stand above its
        // base. A type with no handler here leaves Fail and reaches the caller.
        std::rethrow_exception(error);
    } catch (const RunInterrupted& stop) {
        _failed = Interrupted(stop.signal, *_session, *_timeline, _options);
    } catch (const AppSettingError& error) {
        failed(ScenarioFault::Setting, error.what());
    } catch (const Platform::DataFolderInUse& error) {
        failed(ScenarioFault::Busy, error.what());
    } catch (const ContentError& error) {
        failed(ScenarioFault::Content, error.what());
    } catch (const ScenarioError& error) {
        failed(ScenarioFault::Scenario, error.what());
    } catch (const Platform::Vision::VisionException& error) {
        failed(ScenarioFault::Camera, error.what());
    } catch (const cv::Exception& error) {
        failed(ScenarioFault::Camera, std::string("camera: ") + error.what());
    } catch (const Platform::Render::RenderException& error) {
        failed(ScenarioFault::Output, error.what());
    } catch (const Platform::MediaException& error) {
        // A recording, snapshot or sound file that cannot be made or completed.
        failed(ScenarioFault::Output, error.what());
    }
}

ScenarioRunResult ScenarioFileRun::Finish() {
    if (_failed) return *_failed;
    try {
        _session->outputs().Finish();
    } catch (...) {
        Fail(std::current_exception());
        return *_failed;
    }
    // The counts and the summary must both be filled in before CheckedOutcome reads them.
    ScenarioRunResult result{0, ScenarioFault::None, {}, Summary()};
    if (_options.timeline) _timeline->PrintSummary(result.summary);
    result.expectationsHeld = _session->expectations().held();
    result.expectationsFailed = _session->expectations().failed();
    result.message = CheckedOutcome(result, _options.strict);
    if (!result.message.empty()) {
        result.status = 1;
        result.fault = ScenarioFault::Expected;
    }
    // The timeline shows where the camera failed; the run still did not do what was asked.
    if (_session->camera() && _session->camera()->failure()) {
        // A camera failure takes over the fault from a failed expectation, but the expectation's
        // message stays on the lines above.
        result.status = 1;
        result.fault = ScenarioFault::Camera;
        if (!result.message.empty()) result.message += "\n";
        result.message += "camera: " + *_session->camera()->failure();
    }
    return result;
}

ScenarioRunResult RunScenarioFile(const std::string& path, const ScenarioRunOptions& options,
                                  TimelineListener* listener) {
    ScenarioFileRun run(path, options, listener);
    // The loop body is empty because Advance does the work; it returns false both at the end and
    // on a fault, and Finish tells the two apart.
    while (run.Advance()) {
    }
    return run.Finish();
}

} // namespace Zelvane::App
