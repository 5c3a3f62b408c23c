/*
 * Runs steps in order: one with a run function acts at once, any other hands back a condition
 * asked before each of its frames. Step loops over both until one frame has run, keeping its place
 * in _next and _another between calls.
 */
#include "app/scenario/ScenarioPlayer.h"

#include "app/scenario/ScenarioError.h"
#include "app/session/AppSession.h"

namespace Zelvane::App {

bool ScenarioPlayer::Step(AppSession& session) {
    const auto guarded = [&session](const auto& action) {
        try {
            action();
        } catch (const ScenarioError&) {
            throw;
        } catch (const std::exception& error) {
            session.engine().log().Exception(error);
        }
    };
    for (;;) {
        if (_another) {
            // A condition that throws leaves ran false, so the loop goes on to the next step; a
            // RunFrame that throws still counts as this call's frame.
            bool ran = false, failed = true;
            guarded([&] {
                if (_another()) {
                    ran = true;
                    session.RunFrame();
                }
                failed = false;
            });
            // A frame that failed ends its step there, as a failing command does.
            if (!ran || failed) _another = nullptr;
            if (ran) return true;
        }
        if (_next == _steps.size() || session.engine().quitRequested()) return false;
        // _next moves on before the step runs, so a step that throws is not run again.
        const ScenarioStep& step = _steps[_next++];
        guarded([&] {
            if (step.run)
                step.run(session, step);
            else
                _another = step.frames(session, step);
        });
    }
}

} // namespace Zelvane::App
