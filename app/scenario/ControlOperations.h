#pragma once
// The public operations an authored scene exposes to its controls, callable from
// a scenario as `call OBJECT COMPONENT.OPERATION [ARGS...]`. Each entry checks
// its arguments when the scenario is read and finds its component at run time.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"

namespace Zelvane::App {

class ScenarioArgs;

struct ControlOperation {
    std::string usage; // the arguments, for messages and help
    // Reads the arguments (failing through `args`), returns the call on the object.
    std::function<std::function<void(Platform::SceneObject&)>(ScenarioArgs& args)> parse;
    // The component the operation belongs to, for the "has no COMPONENT" message.
    std::function<bool(const Platform::SceneObject&)> hasComponent;
};

class ControlOperations {
public:
    // `name` is "Component.Operation".
    void Register(std::string name, ControlOperation operation);
    const ControlOperation* Find(const std::string& name) const;
    // "Component.Operation ARGS" of every operation.
    std::vector<std::string> Names() const;
    // "Component.Operation" of every operation.
    std::vector<std::string> PlainNames() const;

    // Adds an operation of component type T that takes no arguments.
    template <class T> void RegisterPlain(const std::string& name, std::function<void(T&)> call) {
        Register(name,
                 {"",
                  [call](ScenarioArgs&) {
                      return std::function<void(Platform::SceneObject&)>(
                          [call](Platform::SceneObject& object) { call(*object.GetComponent<T>()); });
                  },
                  [](const Platform::SceneObject& object) { return object.GetComponent<T>() != nullptr; }});
    }

    // Every operation the app's authored scenes expose.
    static const ControlOperations& Standard();

private:
    std::map<std::string, ControlOperation> _operations;
};

} // namespace Zelvane::App
