// screen, language, track, offline, online, slow.
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioError.h"
#include "app/session/AppSession.h"
#include "platform/input/SystemLanguageService.h"

namespace Zelvane::App {

using Platform::AR::TrackingObservation;

namespace {

// Reads the words of a track line strictly in order: kind, NAME, then STATE and the optional pose.
// It relies on Fail not returning, since the code after each check uses the value as valid;
// *state, for one, is read right after the test for an empty result.
TrackingObservation ParseTrack(ScenarioArgs& args) {
    TrackingObservation observation;
    const std::string kind = args.Word("added, updated or removed");
    if (kind == "added")
        observation.kind = TrackingObservation::Kind::Added;
    else if (kind == "updated")
        observation.kind = TrackingObservation::Kind::Updated;
    else if (kind == "removed")
        observation.kind = TrackingObservation::Kind::Removed;
    else
        args.Fail("expected added, updated or removed, not '" + kind + "'");
    observation.name = args.Word("NAME");
    // A removal needs only the name, so state, position and rotation keep their defaults and words
    // after NAME are left unread here.
    if (observation.kind == TrackingObservation::Kind::Removed) return observation;

    const std::string stateText = args.Word("STATE (None, Limited or Tracking)");
    const auto state = Platform::AR::ParseTrackingState(stateText);
    if (!state) args.Fail("STATE must be None, Limited or Tracking, not '" + stateText + "'");
    observation.state = *state;
    // at and rot may come in either order, and both may be left out. The has-no-value tests make a
    // second at or rot fall through to the last branch, so a repeat is an error and not an
    // override.
    while (!args.AtEnd()) {
        const std::string word = args.Word("at or rot");
        if (word == "at" && !observation.position) {
            // Each Number call takes the next word, and declarators are evaluated left to right,
            // which is what ties the words to x, y and z. Passing the calls as function arguments
            // would leave that order unspecified.
            const float x = args.Number("X"), y = args.Number("Y"), z = args.Number("Z");
            observation.position = Platform::Vector3{x, y, z};
        } else if (word == "rot" && !observation.rotation) {
            const float x = args.Number("X"), y = args.Number("Y"), z = args.Number("Z"),
                        w = args.Number("W");
            const Platform::Quaternion q{x, y, z, w};
            // Compares the squared length, so 1e-12 stands for a length of 1e-6. Anything shorter
            // has no usable direction to normalise. For example, rot 0 0 0 2 has the squared
            // length 4, passes, and is stored as 0 0 0 1.
            if (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w < 1e-12f)
                args.Fail("rot must not be all zeros");
            observation.rotation = q.Normalized();
        } else {
            args.Fail("unexpected '" + word + "' (expected at X Y Z or rot X Y Z W, each at most once)");
        }
    }
    return observation;
}

} // namespace

// Each command has two halves. The outer lambda reads and checks the words and reports mistakes
// through Fail; the lambda it returns applies the result to a session. Parsed values are captured
// by value because the outer lambda's locals are gone by the time the inner one runs.
void RegisterWorldCommands(ScenarioCommands& commands) {
    commands.Register("screen", "screen W H           screen size in pixels; before start",
                      [](ScenarioArgs& args, ScenarioParseState& state) {
                          if (state.started) args.Fail("must come before start");
                          const int width = args.Count("W (pixels)"), height = args.Count("H (pixels)");
                          if (width == 0 || height == 0) args.Fail("the screen must be at least 1 x 1 pixel");
                          return [width, height](AppSession& session, const ScenarioStep&) {
                              session.engine().screen().width = width;
                              session.engine().screen().height = height;
                          };
                      });
    commands.Register("language",
                      "language NAME        the phone's system language (Russian, English, or any other "
                      "word); before start",
                      [](ScenarioArgs& args, ScenarioParseState& state) {
                          if (state.started) args.Fail("must come before start");
                          const std::string name = args.Word("NAME");
                          // A word the parser does not know becomes Unknown instead of an error,
                          // which is how the help text's "any other word" is honoured.
                          const Platform::SystemLanguage language =
                              Platform::ParseSystemLanguage(name).value_or(Platform::SystemLanguage::Unknown);
                          return [language](AppSession& session, const ScenarioStep&) {
                              session.engine().GetService<Platform::SystemLanguageService>().SetLanguage(
                                  language);
                          };
                      });
    commands.Register(
        "offline", "offline              the embedded services stop answering (connection refused)",
        [](ScenarioArgs&, ScenarioParseState&) {
            // Stops the server and waits for its thread to end. Repeating the command while
            // already offline changes nothing.
            return [](AppSession& session, const ScenarioStep&) { session.services().SetOnline(false); };
        });
    commands.Register("online", "online               the embedded services answer again",
                      [](ScenarioArgs&, ScenarioParseState&) {
                          return [](AppSession& session, const ScenarioStep&) {
                              // Listens again on the port used before, so addresses handed out
                              // earlier work again; if that port cannot be bound, the step throws.
                              session.services().SetOnline(true);
                          };
                      });
    commands.Register("slow",
                      "slow S               the embedded services wait S seconds before answering (0: off)",
                      [](ScenarioArgs& args, ScenarioParseState&) {
                          const float seconds = args.NonNegative("S (seconds)");
                          // The limit is inclusive: 30 is accepted and 30.5 is refused.
                          if (seconds > 30) args.Fail("S must be at most 30 seconds");
                          return [seconds](AppSession& session, const ScenarioStep&) {
                              // Replaces the earlier delay and does not add to it: slow 2 followed
                              // by slow 5 holds later replies for 5 seconds. The value stays until
                              // the next slow.
                              session.services().SetDelay(seconds);
                          };
                      });
    commands.Register("track", "track added|updated NAME STATE [at X Y Z] [rot X Y Z W] | track removed NAME",
                      [](ScenarioArgs& args, ScenarioParseState& state) {
                          // Checked before the words are parsed, so with a camera this message
                          // appears even when the rest of the line is malformed.
                          if (state.camera)
                              args.Fail(
                                  "track cannot be used with --camera: the camera's frames drive tracking");
                          const TrackingObservation observation = ParseTrack(args);
                          return [observation](AppSession& session, const ScenarioStep&) {
                              session.tracking().Queue(observation);
                          };
                      });
}

} // namespace Zelvane::App
