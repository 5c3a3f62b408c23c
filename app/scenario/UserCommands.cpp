// touch, touches, swipe, tap, press, orientation.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioError.h"
#include "app/session/AppSession.h"
#include "app/support/ClosestNames.h"
#include "app/support/ObjectNames.h"
#include "platform/core/Scene.h"
#include "platform/input/DeviceOrientationService.h"
#include "platform/input/TouchService.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerDispatcher.h"

namespace Zelvane::App {

using Platform::SceneObject;
using Platform::Vector2;

namespace {

bool IsNumber(const std::string& word) {
    float value;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
}

SceneObject& FindObject(AppSession& session, const ScenarioStep& self, const std::string& command,
                        const std::string& name) {
    SceneObject* object = session.engine().scene().Find(name);
    if (!object || !object->activeInHierarchy())
        throw ScenarioError(self.file, self.line,
                            command + ": no " + (object ? "active " : "") + "object named '" + name + "'" +
                                (object ? "" : DidYouMean(name, ObjectNames(session.engine().scene()))));
    return *object;
}

// The handlers of that kind on the object itself, over a snapshot.
template <class Handler> std::vector<Handler*> HandlersOn(SceneObject& object) {
    std::vector<Handler*> handlers;
    std::vector<Platform::Component*> components;
    object.GetComponentsInChildren(components);
    for (Platform::Component* component : components)
        if (&component->gameObject() == &object)
            if (auto* handler = dynamic_cast<Handler*>(component)) handlers.push_back(handler);
    return handlers;
}

const std::vector<std::pair<const char*, Platform::DeviceOrientation>> kOrientations = {
    {"Unknown", Platform::DeviceOrientation::Unknown},
    {"Portrait", Platform::DeviceOrientation::Portrait},
    {"PortraitUpsideDown", Platform::DeviceOrientation::PortraitUpsideDown},
    {"LandscapeLeft", Platform::DeviceOrientation::LandscapeLeft},
    {"LandscapeRight", Platform::DeviceOrientation::LandscapeRight},
    {"FaceUp", Platform::DeviceOrientation::FaceUp},
    {"FaceDown", Platform::DeviceOrientation::FaceDown}};

} // namespace

// The scenario's one finger: down, moved, lifted on coming frames.
class Finger {
public:
    static void Down(AppSession& session, int framesAhead, Vector2 at) {
        session.input().Schedule(framesAhead, [&session, at] {
            auto& touches = session.engine().GetService<Platform::TouchService>();
            if (Id(session)) touches.TouchUp(*Id(session));
            Id(session) = touches.TouchDown(at);
        });
    }
    static void Move(AppSession& session, int framesAhead, Vector2 at) {
        session.input().Schedule(framesAhead, [&session, at] {
            if (Id(session))
                session.engine().GetService<Platform::TouchService>().TouchMove(*Id(session), at);
        });
    }
    static void Up(AppSession& session, int framesAhead) {
        session.input().Schedule(framesAhead, [&session] {
            if (!Id(session)) return;
            session.engine().GetService<Platform::TouchService>().TouchUp(*Id(session));
            Id(session).reset();
        });
    }

private:
    static std::optional<int>& Id(AppSession& session) { return session.fingerId; }
};

void RegisterUserCommands(ScenarioCommands& commands) {
    commands.Register(
        "touch", "touch down X Y | touch move X Y | touch up   one finger, from the next frame on",
        [](ScenarioArgs& args, ScenarioParseState&) -> std::function<void(AppSession&, const ScenarioStep&)> {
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
                    const float t = static_cast<float>(i) / static_cast<float>(moves);
                    Finger::Move(session, i, {x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
                }
                Finger::Up(session, moves + 1);
            };
        });
    commands.Register(
        "tap", "tap X Y | tap OBJECT   a finger down and up on a screen point, or on the named object",
        [](ScenarioArgs& args, ScenarioParseState&) -> std::function<void(AppSession&, const ScenarioStep&)> {
            const std::string first = args.Word("X Y or OBJECT");
            if (IsNumber(first)) {
                const float x = std::stof(first);
                const float y = args.Number("Y");
                return [x, y](AppSession& session, const ScenarioStep&) {
                    auto& pointers = session.engine().GetService<Platform::UI::PointerDispatcher>();
                    session.input().Schedule(0, [&pointers, x, y] { pointers.PointerDown({x, y}); });
                    session.input().Schedule(1, [&pointers, x, y] { pointers.PointerUp({x, y}); });
                };
            }
            return [name = first](AppSession& session, const ScenarioStep& self) {
                SceneObject& object = FindObject(session, self, "tap", name);
                Platform::UI::PointerEventData data;
                for (auto* handler : HandlersOn<Platform::UI::IPointerDownHandler>(object))
                    handler->OnPointerDown(data);
                for (auto* handler : HandlersOn<Platform::UI::IPointerUpHandler>(object))
                    handler->OnPointerUp(data);
                for (auto* handler : HandlersOn<Platform::UI::IPointerClickHandler>(object))
                    handler->OnPointerClick(data);
            };
        });
    commands.Register(
        "press", "press BUTTON         the user presses the named button: its click hook list runs",
        [](ScenarioArgs& args, ScenarioParseState&) {
            const std::string name = args.Word("BUTTON");
            return [name](AppSession& session, const ScenarioStep& self) {
                SceneObject& object = FindObject(session, self, "press", name);
                auto* button = object.GetComponent<Platform::UI::Button>();
                if (!button)
                    throw ScenarioError(self.file, self.line, "press: object '" + name + "' has no button");
                button->onClick.Invoke();
            };
        });
    commands.Register(
        "orientation", "orientation NAME     the device orientation from now on",
        [](ScenarioArgs& args, ScenarioParseState&) {
            const std::string name = args.Word("NAME");
            std::string known;
            for (const auto& [text, value] : kOrientations) {
                if (name == text)
                    return std::function<void(AppSession&, const ScenarioStep&)>(
                        [orientation = value](AppSession& session, const ScenarioStep&) {
                            session.engine().GetService<Platform::DeviceOrientationService>().SetOrientation(
                                orientation);
                        });
                known += (known.empty() ? "" : ", ") + std::string(text);
            }
            args.Fail("NAME must be one of " + known + ", not '" + name + "'");
        });
}

} // namespace Zelvane::App
