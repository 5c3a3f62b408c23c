// touch, touches, swipe, tap, press, orientation.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioError.h"
#include "app/session/AppSession.h"
#include "app/session/TouchScreen.h"
#include "app/support/ClosestNames.h"
#include "app/support/ObjectNames.h"
#include "platform/core/Scene.h"
#include "platform/input/DeviceOrientationService.h"
#include "platform/input/TouchService.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace Zelvane::App {

using Platform::SceneObject;
using Platform::Vector2;

namespace {

// The whole word must be used up: "12.5" is a number, but "12px" stops at the p and is not. A
// value out of float's range is not one either. The tap command uses this to tell a coordinate
// from an object's name.
bool IsNumber(const std::string& word) {
    float value;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
}

// Looks the object up when the step is played, since objects may come and go during the run. An
// inactive object gets its own wording, and similar names are suggested only when nothing was
// found. The ScenarioError is rethrown by the player, so it ends the run instead of being logged.
SceneObject& FindObject(AppSession& session, const ScenarioStep& self, const std::string& command,
                        const std::string& name) {
    SceneObject* object = session.engine().scene().Find(name);
    if (!object || !object->activeInHierarchy())
        throw ScenarioError(self.file, self.line,
                            command + ": no " + (object ? "active " : "") + "object named '" + name + "'" +
                                (object ? "" : DidYouMean(name, ObjectNames(session.engine().scene()))));
    return *object;
}

// The names are matched exactly, and an error message lists them in this order.
const std::vector<std::pair<const char*, Platform::DeviceOrientation>> kOrientations = {
    {"Unknown", Platform::DeviceOrientation::Unknown},
    {"Portrait", Platform::DeviceOrientation::Portrait},
    {"PortraitUpsideDown", Platform::DeviceOrientation::PortraitUpsideDown},
    {"LandscapeLeft", Platform::DeviceOrientation::LandscapeLeft},
    {"LandscapeRight", Platform::DeviceOrientation::LandscapeRight},
    {"FaceUp", Platform::DeviceOrientation::FaceUp},
    {"FaceDown", Platform::DeviceOrientation::FaceDown}};

} // namespace

// The scenario's one finger: down, moved, lifted on coming frames, through the touch screen.
class Finger {
public:
    // The action runs later than this call, so the position is copied into it while the session is
    // held by reference.
    static void Down(AppSession& session, int framesAhead, Vector2 at) {
        session.input().Schedule(framesAhead, [&session, at] { Land(session, at); });
    }
    static void Move(AppSession& session, int framesAhead, Vector2 at) {
        session.input().Schedule(framesAhead, [&session, at] {
            // Whether a finger is down is asked when the move is due, not when it is queued,
            // because an action in between may have lifted or forgotten it. Without a finger the
            // move does nothing.
            if (Id(session)) TouchScreen(session.engine()).Move(*Id(session), at);
        });
    }
    static void Up(AppSession& session, int framesAhead) {
        session.input().Schedule(framesAhead, [&session] {
            // Clearing the id after the lift makes a second "touch up" harmless.
            if (!Id(session)) return;
            TouchScreen(session.engine()).Up(*Id(session));
            Id(session).reset();
        });
    }
    // A tap on `object` (found when the finger lands, where it then is): down on the middle
    // of what shows of it, up in the next frame. When something else would take the finger
    // there, the run says so in one warning line; the finger lands all the same.
    static void TapOn(AppSession& session, const ScenarioStep& self, const std::string& command,
                      SceneObject& object, bool asButton) {
        // The prefix is built now and copied into the action, which needs it after this call has
        // returned.
        const std::string where = self.file + ":" + std::to_string(self.line) + ": " + command + ": ";
        session.input().Schedule(
            0, [&session, where, target = Platform::Ref<SceneObject>(&object), asButton] {
                // The object was active when the step was played, but may have been destroyed or
                // switched off since. Holding it as a Ref lets the action test for that, which a
                // plain pointer could not.
                if (!target || !target->activeInHierarchy()) {
                    session.engine().log().Warning(where + "the object is gone before the finger lands");
                    return;
                }
                const std::optional<Vector2> point = ScreenPoint(*target);
                if (!point) {
                    session.engine().log().Warning(where + "'" + target->Path() +
                                                   "' shows nothing on the screen");
                    return;
                }
                // Miss is asked before the finger lands, so that the effects of the touch itself
                // cannot change the answer.
                if (const std::string miss = Miss(session, *target, *point, asButton); !miss.empty())
                    session.engine().log().Warning(where + miss);
                Land(session, *point);
            });
        // The lift is queued whatever the landing will do; if no finger is down by then, it does
        // nothing.
        Up(session, 1);
    }

private:
    static std::optional<int>& Id(AppSession& session) { return session.fingerId; }

    static void Land(AppSession& session, Vector2 at) {
        TouchScreen screen(session.engine());
        // There is one finger at most, so one still down is lifted before the new one lands.
        // Otherwise its id would be overwritten and nothing here could lift it.
        if (Id(session)) screen.Up(*Id(session));
        Id(session) = screen.Down(at);
    }

    // The middle of what shows of the object's rectangle, masks taken into account.
    static std::optional<Vector2> ScreenPoint(const SceneObject& object) {
        // The rectangle comes from the RectTransform; an object without one has no point to tap.
        const auto* area = object.GetComponent<Platform::UI::RectTransform>();
        if (!area) return std::nullopt;
        Platform::UI::Rect shown = area->ScreenRect();
        if (const std::optional<Platform::UI::Rect> visible = Platform::UI::RectMask::VisibleArea(object)) {
            // Intersects the object's rectangle with the visible area. An object spanning x 0 to
            // 100 under a mask showing 60 to 200 keeps 60 to 100, so the finger lands at x 80 and
            // not at the hidden middle, 50.
            const float left = std::max(shown.xMin(), visible->xMin());
            const float bottom = std::max(shown.yMin(), visible->yMin());
            const float right = std::min(shown.xMax(), visible->xMax());
            const float top = std::min(shown.yMax(), visible->yMax());
            // The two areas do not overlap, so nothing shows. Areas that merely share an edge pass
            // and give a point on that edge.
            if (left > right || bottom > top) return std::nullopt;
            shown = {left, bottom, right - left, top - bottom};
        }
        return Vector2{shown.x + shown.width / 2, shown.y + shown.height / 2};
    }

    // Why a finger at `point` would not reach `object`, or nothing when it would.
    static std::string Miss(AppSession& session, const SceneObject& object, Vector2 point, bool asButton) {
        const std::string at =
            " at (" + Platform::ShortestText(point.x) + ", " + Platform::ShortestText(point.y) + ")";
        // The first hit is taken as the topmost object, the one that would get the finger.
        const std::vector<SceneObject*> hits =
            session.engine().GetService<Platform::UI::PointerDispatcher>().RaycastAll(point);
        const std::string named = "'" + object.Path() + "'";
        if (hits.empty()) return named + " takes no tap" + at + ": not " + (asButton ? "pressed" : "tapped");
        const SceneObject& top = *hits.front();
        // A hit on a child, such as a button's label, or on a parent counts as reaching the
        // object; only an unrelated object on top counts as covering it.
        if (!IsWithin(top, object) && !IsWithin(object, top))
            return named + " is covered by '" + top.Path() + "'" + at + ": not " +
                   (asButton ? "pressed" : "tapped");
        // Only a press asks whether the button is interactable; a tap on the same object gives no
        // such warning.
        if (const auto* button = object.GetComponent<Platform::UI::Button>();
            asButton && button && !button->interactable)
            return named + " is not interactable: not pressed";
        return {};
    }

    static bool IsWithin(const SceneObject& inner, const SceneObject& outer) {
        // Walks up the parents starting at inner itself, so an object counts as within itself.
        for (const SceneObject* up = &inner; up; up = up->parent())
            if (up == &outer) return true;
        return false;
    }
};

// The touch commands only queue actions on the session's input and return at once, so a scenario
// needs frames after them for anything to happen: after "tap 10 20", "frames 2" gives one frame
// for the landing and one for the lift. Commands that follow do not wait for a queued swipe to
// end.
void RegisterUserCommands(ScenarioCommands& commands) {
    commands.Register(
        "touch", "touch down X Y | touch move X Y | touch up   one finger, from the next frame on",
        [](ScenarioArgs& args, ScenarioParseState&) -> std::function<void(AppSession&, const ScenarioStep&)> {
            // The branches return different lambda types, so the return type is spelled out as one
            // std::function. "up" is dealt with first because it takes no coordinates.
            const std::string what = args.Word("down, move or up");
            if (what == "up") return [](AppSession& session, const ScenarioStep&) { Finger::Up(session, 0); };
            if (what != "down" && what != "move") args.Fail("expected down, move or up, not '" + what + "'");
            const float x = args.Number("X"), y = args.Number("Y");
            if (what == "down")
                return [x, y](AppSession& session, const ScenarioStep&) { Finger::Down(session, 0, {x, y}); };
            return [x, y](AppSession& session, const ScenarioStep&) { Finger::Move(session, 0, {x, y}); };
        });
    commands.Register("touches", "touches N            N fingers rest on the screen (0 lifts all)",
                      [](ScenarioArgs& args, ScenarioParseState&) {
                          const int count = args.Count("N (fingers)");
                          if (count > 10) args.Fail("N must be at most 10");
                          return [count](AppSession& session, const ScenarioStep&) {
                              session.input().Schedule(0, [&session, count] {
                                  const Platform::Screen& screen = session.engine().screen();
                                  session.engine().GetService<Platform::TouchService>().SetTouchCount(
                                      count, {screen.width / 2.0f, screen.height / 2.0f});
                                  // The single finger is forgotten here, so a later "touch move"
                                  // or "touch up" does nothing until a new finger is put down.
                                  session.fingerId.reset();
                              });
                          };
                      });
    commands.Register(
        "swipe", "swipe X1 Y1 X2 Y2 S  one finger from (X1, Y1) to (X2, Y2) in S seconds, then lifted",
        [](ScenarioArgs& args, ScenarioParseState&) {
            const float x1 = args.Number("X1"), y1 = args.Number("Y1");
            const float x2 = args.Number("X2"), y2 = args.Number("Y2");
            const float seconds = args.NonNegative("S (seconds)");
            if (seconds > 60) args.Fail("S must be at most 60 seconds");
            return [=](AppSession& session, const ScenarioStep&) {
                // One move a frame at the current frame time, then the finger is lifted.
                const float dt = session.frameTime > 0 ? session.frameTime : 0.016f;
                // Bounded, so a tiny frame time cannot queue millions of moves.
                const int moves = static_cast<int>(std::clamp(std::ceil(seconds / dt), 1.0f, 10000.0f));
                Finger::Down(session, 0, {x1, y1});
                for (int i = 1; i <= moves; ++i) {
                    // With 32 moves, the 16th has t = 0.5, halfway, and the last has t = 1, the
                    // end point. The lift comes a frame later, in frame 33 counted from the
                    // landing at 0.
                    const float t = static_cast<float>(i) / static_cast<float>(moves);
                    Finger::Move(session, i, {x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
                }
                Finger::Up(session, moves + 1);
            };
        });
    commands.Register(
        "tap",
        "tap X Y | tap OBJECT   a finger down and up on a screen point, or on the named object's middle",
        [](ScenarioArgs& args, ScenarioParseState&) -> std::function<void(AppSession&, const ScenarioStep&)> {
            const std::string first = args.Word("X Y or OBJECT");
            // A first word that is a number is always read as X, so an object whose name is a
            // number cannot be tapped by name.
            if (IsNumber(first)) {
                const float x = std::stof(first);
                const float y = args.Number("Y");
                return [x, y](AppSession& session, const ScenarioStep&) {
                    Finger::Down(session, 0, {x, y});
                    Finger::Up(session, 1);
                };
            }
            return [name = first](AppSession& session, const ScenarioStep& self) {
                Finger::TapOn(session, self, "tap", FindObject(session, self, "tap", name), false);
            };
        });
    commands.Register(
        "press", "press BUTTON         a tap on the named button's middle, which presses it unless covered",
        [](ScenarioArgs& args, ScenarioParseState&) {
            const std::string name = args.Word("BUTTON");
            return [name](AppSession& session, const ScenarioStep& self) {
                SceneObject& object = FindObject(session, self, "press", name);
                // The button must sit on the named object itself; one on a child does not count.
                // This is checked when the step is played, and a failure ends the run.
                if (!object.GetComponent<Platform::UI::Button>())
                    throw ScenarioError(self.file, self.line, "press: object '" + name + "' has no button");
                Finger::TapOn(session, self, "press", object, true);
            };
        });
    commands.Register(
        "orientation", "orientation NAME     the device orientation from now on",
        [](ScenarioArgs& args, ScenarioParseState&) {
            const std::string name = args.Word("NAME");
            std::string known;
            // The name is resolved while parsing, so the step holds only the enum value. By the
            // time the loop ends without a match, known holds the full list for the message.
            for (const auto& [text, value] : kOrientations) {
                if (name == text)
                    return std::function<void(AppSession&, const ScenarioStep&)>(
                        [orientation = value](AppSession& session, const ScenarioStep&) {
                            // Set directly when the step is played, not queued on the input as
                            // touches are.
                            session.engine().GetService<Platform::DeviceOrientationService>().SetOrientation(
                                orientation);
                        });
                known += (known.empty() ? "" : ", ") + std::string(text);
            }
            args.Fail("NAME must be one of " + known + ", not '" + name + "'");
        });
}

} // namespace Zelvane::App
