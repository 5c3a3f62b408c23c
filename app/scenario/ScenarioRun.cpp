#include "app/scenario/ScenarioRun.h"

#include <memory>
#include <optional>

#include "app/content/ContentError.h"
#include "app/content/ContentPackLoader.h"
#include "app/scenario/ScenarioError.h"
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

ScenarioRunResult RunScenarioFile(const std::string& path, const ScenarioRunOptions& options,
                                  TimelineListener* listener) {
    std::ostream discarded(nullptr);
    Timeline timeline(options.timeline ? *options.timeline : discarded, options.style);
    if (listener) timeline.AddListener(*listener);
    std::optional<ExpectationEcho> echo;
    if (options.expectationEcho) timeline.AddListener(echo.emplace(*options.expectationEcho, timeline));
    std::unique_ptr<ContentPack> pack;
    std::unique_ptr<AppSession> session; // goes before the timeline it reports to
    const auto summary = [&timeline, &session] {
        if (!session) return TimelineSummary{};
        const Platform::Time& time = session->engine().time();
        return timeline.Summary(time.frameCount, time.time);
    };
    const auto failed = [&summary](ScenarioFault fault, std::string message) {
        const int status = fault == ScenarioFault::Scenario || fault == ScenarioFault::Setting ? 2 : 1;
        return ScenarioRunResult{status, fault, std::move(message), summary()};
    };
    try {
        pack = ContentPackLoader().Load(options.content.value_or(DefaultContentFolder().string()));
        session = std::make_unique<AppSession>(*pack, timeline, options.app);
        session->interruption = options.interruption;
        ScenarioParseState state;
        state.hasScene = [&session](int index) { return session->engine().HasScene(index); };
        state.camera = session->camera() != nullptr;
        const auto steps = ScenarioRunner::ParseFile(path, state);
        ScenarioRunner::Run(steps, *session);
        session->outputs().Finish();
        ScenarioRunResult result{0, ScenarioFault::None, {}, summary()};
        if (options.timeline) timeline.PrintSummary(result.summary);
        result.expectationsHeld = session->expectations().held();
        result.expectationsFailed = session->expectations().failed();
        result.message = CheckedOutcome(result, options.strict);
        if (!result.message.empty()) {
            result.status = 1;
            result.fault = ScenarioFault::Expected;
        }
        // The timeline shows where the camera failed; the run still did not do what was asked.
        if (session->camera() && session->camera()->failure()) {
            result.status = 1;
            result.fault = ScenarioFault::Camera;
            if (!result.message.empty()) result.message += "\n";
            result.message += "camera: " + *session->camera()->failure();
        }
        return result;
    } catch (const RunInterrupted& stop) {
        return Interrupted(stop.signal, *session, timeline, options);
    } catch (const AppSettingError& error) {
        return failed(ScenarioFault::Setting, error.what());
    } catch (const Platform::DataFolderInUse& error) {
        return failed(ScenarioFault::Busy, error.what());
    } catch (const ContentError& error) {
        return failed(ScenarioFault::Content, error.what());
    } catch (const ScenarioError& error) {
        return failed(ScenarioFault::Scenario, error.what());
    } catch (const Platform::Vision::VisionException& error) {
        return failed(ScenarioFault::Camera, error.what());
    } catch (const cv::Exception& error) {
        return failed(ScenarioFault::Camera, std::string("camera: ") + error.what());
    } catch (const Platform::Render::RenderException& error) {
        return failed(ScenarioFault::Output, error.what());
    } catch (const Platform::MediaException& error) {
        // A recording, snapshot or sound file that cannot be made or completed.
        return failed(ScenarioFault::Output, error.what());
    }
}

} // namespace Zelvane::App
