// dt, timescale, frames, wait.
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioError.h"
#include "app/session/AppSession.h"

namespace Zelvane::App {

// Each command works in two stages. The outer function reads and checks the arguments while the
// scenario is parsed; the function it returns holds the checked values and acts when the step is
// played.
void RegisterTimeCommands(ScenarioCommands& commands) {
    commands.Register("dt", "dt S                 frame time of the following frames (default 0.016)",
                      [](ScenarioArgs& args, ScenarioParseState&) {
                          const float seconds = args.NonNegative("S (seconds)");
                          return [seconds](AppSession& session, const ScenarioStep&) {
                              session.frameTime = seconds;
                          };
                      });
    commands.Register("timescale", "timescale X          the engine's time scale (default 1)",
                      [](ScenarioArgs& args, ScenarioParseState&) {
                          const float scale = args.NonNegative("X (time scale)");
                          return [scale](AppSession& session, const ScenarioStep&) {
                              session.engine().time().timeScale = scale;
                          };
                      });
    commands.RegisterFrames("frames", "frames N             run N frames",
                            [](ScenarioArgs& args, ScenarioParseState&) {
                                const int count = args.Count("N (frames)");
                                return [count](AppSession&, const ScenarioStep&) -> FrameCondition {
                                    // The condition is asked before each frame and counts its own
                                    // copy down. With N = 2 it sees 2, 1 and 0, answering true,
                                    // true, false, so two frames run; N = 0 runs none.
                                    return [left = count]() mutable { return left-- > 0; };
                                };
                            });
    commands.RegisterFrames(
        "wait", "wait S               run frames until S seconds of scaled time have passed",
        [](ScenarioArgs& args, ScenarioParseState&) {
            const float seconds = args.NonNegative("S (seconds)");
            return [seconds](AppSession& session, const ScenarioStep& self) -> FrameCondition {
                // With no scaled time per frame the condition below would stay true and the
                // scenario would never end. A wait of 0 is let through, as it needs no time to
                // pass.
                if (seconds > 0 && session.frameTime * session.engine().time().timeScale <= 0)
                    throw ScenarioError(self.file, self.line,
                                        "wait: scaled time does not advance (dt or timescale is 0)");
                // The end is fixed once, when the wait begins. At dt 0.016, "wait 0.048" should
                // take three frames; if their sum comes out a hair under 0.048, the slack prevents
                // a fourth.
                const double until = session.engine().time().time + seconds;
                // A hair of slack so float frame times land on the intended frame.
                return [&session, until] { return session.engine().time().time + 1e-6 < until; };
            };
        });
}

} // namespace Zelvane::App
