// tap, press, orientation.
#include <charconv>

#include "app/AppSession.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioError.h"
#include "platform/input/DeviceOrientationService.h"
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
                            command + ": no " + (object ? "active " : "") + "object named '" + name + "'");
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

void RegisterUserCommands(ScenarioCommands& commands) {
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
                for (auto* handler : HandlersOn<Platform::UI::IPointerUpHandler>(object)) handler->OnPointerUp(data);
                for (auto* handler : HandlersOn<Platform::UI::IPointerClickHandler>(object))
                    handler->OnPointerClick(data);
            };
        });
    commands.Register("press", "press BUTTON         the user presses the named button: its click hook list runs",
                      [](ScenarioArgs& args, ScenarioParseState&) {
                          const std::string name = args.Word("BUTTON");
                          return [name](AppSession& session, const ScenarioStep& self) {
                              SceneObject& object = FindObject(session, self, "press", name);
                              auto* button = object.GetComponent<Platform::UI::Button>();
                              if (!button)
                                  throw ScenarioError(self.file, self.line,
                                                      "press: object '" + name + "' has no button");
                              button->onClick.Invoke();
                          };
                      });
    commands.Register("orientation", "orientation NAME     the device orientation from now on",
                      [](ScenarioArgs& args, ScenarioParseState&) {
                          const std::string name = args.Word("NAME");
                          std::string known;
                          for (const auto& [text, value] : kOrientations) {
                              if (name == text)
                                  return std::function<void(AppSession&, const ScenarioStep&)>(
                                      [value](AppSession& session, const ScenarioStep&) {
                                          session.engine().GetService<Platform::DeviceOrientationService>()
                                              .SetOrientation(value);
                                      });
                              known += (known.empty() ? "" : ", ") + std::string(text);
                          }
                          args.Fail("NAME must be one of " + known + ", not '" + name + "'");
                      });
}

} // namespace Zelvane::App
