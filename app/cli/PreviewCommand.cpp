/*
 * Runs the app live in a desktop window, with an optional scenario first. Execute loads the pack,
 * builds a session on it and parses the scenario before the window is made, so one that fails to
 * parse opens no window. While the scenario plays, the session's liveFrame callback drives the
 * window; afterwards RunUntilClosed takes over. Closing the window early travels out of the runner
 * as a PreviewClosed exception, and both endings meet at the timeline's summary.
 */
#include "app/cli/PreviewCommand.h"

#include <CLI/CLI.hpp>

#include "app/cli/CommandLine.h"
#include "app/cli/OptionChecks.h"
#include "app/cli/SessionOptions.h"
#include "app/content/ContentPackLoader.h"
#include "app/preview/PreviewKeys.h"
#include "app/preview/PreviewWindow.h"
#include "app/scenario/ScenarioRunner.h"
#include "platform/vision/CameraTrackingBackend.h"

namespace Zelvane::App {

namespace {

std::string KeysText() {
    std::string text = "Keys and mouse in the window:\n";
    for (const PreviewKey& key : kPreviewKeys) {
        std::string keys(key.keys);
        // Pads the key names to 16 columns so that the meanings line up: a name of 5 characters
        // gets 11 spaces. The max keeps resize from cutting a longer name short.
        keys.resize(std::max<std::size_t>(keys.size(), 16), ' ');
        text += "  " + keys + std::string(key.meaning) + "\n";
    }
    return text;
}

class Preview final : public Command {
public:
    std::vector<std::string> path() const override { return {"preview"}; }
    std::string summary() const override {
        return "the app live in a window: mouse, keyboard, camera, sound";
    }

    void Define(CLI::App& app) override {
        app.description("Runs the app live in a desktop window showing the phone's screen, in real time:\n"
                        "the mouse is the finger, the keyboard the phone, the sound plays on the sound\n"
                        "device. Without --camera the virtual camera looks at the table and the number\n"
                        "keys put the pack's pages in front of it. A scenario, when given, plays first,\n"
                        "in real time, and the window stays open afterwards; the timeline prints here.");
        app.add_option("SCENARIO", _scenario, "a scenario to play first (optional)")->type_name("");
        AddSessionOptions(app, _session,
                          "horizontal field of view of the camera: the camera's for\n"
                          "--camera, else the virtual camera's over the table");
        auto* scale = app.add_option("--scale", _preview.scale,
                                     "window pixels per pixel of the phone's screen (default: the\n"
                                     "largest, up to 1, with which the window fits the desktop)")
                          ->type_name("S")
                          ->check(PositiveNumber());
        // Excludes --scale because the display itself sets the size here; CLI11 refuses a command
        // line that has both.
        app.add_flag("--fullscreen", _preview.fullscreen,
                     "the whole display is the phone's screen, as on a phone: its size\n"
                     "and orientation, kept on while the app asks it never to sleep")
            ->excludes(scale);
        app.add_option("--screenshots", _screenshots,
                       "the folder the screenshot key writes to (default: here)")
            ->type_name("DIR");
        AddTimelineOptions(app, _session);
        app.footer(KeysText() +
                   "\n"
                   "Exit codes: 0 the window was closed or the app quit; 1 the content pack is bad,\n"
                   "the camera source cannot be read, or no window can be opened; 2 the scenario or\n"
                   "the command line is bad (FILE:LINE: message on stderr).");
    }

    int Execute(std::ostream& out, std::ostream& err) override {
        // Pack, timeline, session and window are locals of this lambda and are destroyed in
        // reverse order, also when an exception leaves it. The window thus goes before the session
        // it refers to, and the session before its pack and timeline; keep the declarations in
        // this order.
        return ReportSessionErrors("preview", err, [&] {
            const auto pack =
                ContentPackLoader().Load(_session.content.value_or(DefaultContentFolder().string()));
            Timeline timeline(out, TimelineStyleOf(_session, out, noColor));
            // A reference and not a copy: waitForReplies has to be set before MakeSession gets the
            // options, and the window's field of view is taken from the same object further down.
            AppOptions& options = _session.app;
            options.waitForReplies = false;
            const auto session = MakeSession(*pack, timeline, options);

            std::vector<ScenarioStep> steps;
            if (_scenario) {
                // The parser is told what the scenario text alone cannot say: which scenes the
                // loaded pack has and whether this session has a camera. That is why the session
                // must exist before the parsing.
                ScenarioParseState state;
                state.hasScene = [&](int index) { return session->engine().HasScene(index); };
                state.camera = session->camera() != nullptr;
                steps = ScenarioRunner::ParseFile(*_scenario, state);
            }
            _preview.fieldOfView = static_cast<float>(options.camera.fieldOfView);
            if (_screenshots) _preview.screenshotFolder = *_screenshots;
            PreviewWindow window(*session, _preview, err);
            session->liveFrame = [&window] {
                window.RunFrame();
                // Throwing is the way out of ScenarioRunner::Run in the middle of a scenario; the
                // catch below turns it into a normal end.
                if (window.closed()) throw PreviewClosed{};
            };
            try {
                ScenarioRunner::Run(steps, *session);
                // Without a scenario the step list is empty and the session is started here, at
                // scene 0. A scenario that started the session itself keeps the scene it is in.
                if (!session->started()) session->Start(0);
                window.RunUntilClosed();
            } catch (const PreviewClosed&) {
                // Closed while the scenario played: as good an end as any.
            }
            // The callback refers to the local window and throws once that is closed, so it is
            // taken off as soon as the window's part is over.
            session->liveFrame = nullptr;
            const Platform::Time& time = session->engine().time();
            timeline.PrintSummary(timeline.Summary(time.frameCount, time.time));
            return 0;
        });
    }

private:
    std::optional<std::string> _scenario;
    std::optional<std::string> _screenshots;
    SessionOptions _session;
    PreviewSettings _preview;
};

} // namespace

std::unique_ptr<Command> MakePreviewCommand() { return std::make_unique<Preview>(); }

int PreviewCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    return RunCommandLine({"preview"}, arguments, out, err);
}

} // namespace Zelvane::App
