#pragma once
// A component type as authored files, scenarios and documentation see it: its
// name, how it is added to an object, its authored fields (FieldTable.h) and the
// public operations its controls may call. Each component declares its type once,
// beside itself, with a ComponentTable:
//
//   ComponentType UITweener::Describe() {
//       return ComponentTable<UITweener>("UITweener")
//           .Add("duration", &UITweener::duration, FieldRange::AtLeast(0))
//           .Operation("ShowArtistInfo", &UITweener::ShowArtistInfo);
//   }

#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/FieldTable.h"

namespace Zelvane::Platform {

enum class ArgumentKind { Boolean, Integer, Text };
using OperationArgument = std::variant<bool, int, std::string>;

struct ArgumentInfo {
    std::string name; // as usage shows it: "TRIGGER", "true|false"
    ArgumentKind kind;
};

// The argument as `kind` reads `text`, or none when it does not read.
std::optional<OperationArgument> ParseArgument(ArgumentKind kind, std::string_view text);

struct OperationInfo {
    std::string name;
    std::vector<ArgumentInfo> arguments;
    // Runs on the object's component of the type (the object itself for GameObject's).
    std::function<void(SceneObject&, const std::vector<OperationArgument>&)> run;

    // The arguments as usage shows them ("TRIGGER"), empty when there are none.
    std::string Usage() const;
};

struct FieldInfo {
    std::string name;
    std::function<std::string(const TypeNamer&)> type;
    std::string defaultValue;
    FieldRange range;
    std::function<void(Component&, FieldReader&)> read;
    std::function<std::string(const Component&)> show; // may be empty
    bool required = false;
    bool readWhenAbsent = false;
};

struct ComponentType {
    std::string name;
    std::string summary; // what it is, one line, for documentation
    // The C++ type its objects are; none for a type that adds several components.
    std::optional<std::type_index> type;
    // Adds it to an object, returning the component its fields are read into.
    std::function<Component&(SceneObject&)> add;
    // Its component on an object, or null; always the object's for GameObject's operations.
    std::function<Component*(const SceneObject&)> find;
    bool onEveryObject = false; // GameObject: its operations run on any object
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* Field(std::string_view fieldName) const;
    const OperationInfo* Operation(std::string_view operationName) const;
    std::vector<std::string> FieldNames() const;
    bool IsOn(const SceneObject& object) const { return onEveryObject || (find && find(object)); }
};

template <class T> class ComponentTable : public FieldTable<T, ComponentTable<T>> {
public:
    explicit ComponentTable(std::string name, std::string summary = {})
        : _name(std::move(name)), _summary(std::move(summary)) {}

    // How the type is added when it is more than AddComponent<T> (several components at once).
    ComponentTable& AddedBy(std::function<T&(SceneObject&)> add) {
        _add = std::move(add);
        _composite = true;
        return *this;
    }

    ComponentTable& Operation(std::string name, std::function<void(T&)> run) {
        _operations.push_back(
            {std::move(name),
             {},
             [run = std::move(run)](SceneObject& object, const std::vector<OperationArgument>&) {
                 run(*object.GetComponent<T>());
             }});
        return *this;
    }

    template <class A>
    ComponentTable& Operation(std::string name, std::string argument, std::function<void(T&, A)> run) {
        _operations.push_back(
            {std::move(name),
             {{std::move(argument), KindOf<A>()}},
             [run = std::move(run)](SceneObject& object, const std::vector<OperationArgument>& args) {
                 run(*object.GetComponent<T>(), std::get<A>(args.at(0)));
             }});
        return *this;
    }

    // The fields of a table written for a base class of T (a widget's colour, say).
    template <class Base> ComponentTable& Fields(const Base& base) {
        using B = typename Base::Target;
        static_assert(std::is_base_of_v<B, T>);
        for (const TableField<B>& field : base.fields())
            this->AddField({field.name, field.type, field.defaultValue, field.range,
                            [read = field.read](T& target, FieldReader& reader) { read(target, reader); },
                            field.show ? std::function<std::string(const T&)>(
                                             [show = field.show](const T& target) { return show(target); })
                                       : nullptr,
                            field.required, field.readWhenAbsent});
        return *this;
    }

    operator ComponentType() const { return Build(); }

    ComponentType Build() const {
        ComponentType type;
        type.name = _name;
        type.summary = _summary;
        if (!_composite) type.type = std::type_index(typeid(T));
        type.add = _add ? [add = _add](SceneObject& object) -> Component& { return add(object); }
                        : std::function<Component&(SceneObject&)>(
              [](SceneObject& object) -> Component& { return object.AddComponent<T>(); });
        type.find = [](const SceneObject& object) -> Component* { return object.GetComponent<T>(); };
        for (const TableField<T>& field : this->fields())
            type.fields.push_back({field.name, field.type, field.defaultValue, field.range,
                                   [read = field.read](Component& component, FieldReader& reader) {
                                       read(static_cast<T&>(component), reader);
                                   },
                                   field.show ? std::function<std::string(const Component&)>(
                                                    [show = field.show](const Component& component) {
                                                        return show(static_cast<const T&>(component));
                                                    })
                                              : nullptr,
                                   field.required, field.readWhenAbsent});
        type.operations = _operations;
        return type;
    }

private:
    template <class A> static constexpr ArgumentKind KindOf() {
        if constexpr (std::is_same_v<A, bool>)
            return ArgumentKind::Boolean;
        else if constexpr (std::is_same_v<A, int>)
            return ArgumentKind::Integer;
        else {
            static_assert(std::is_same_v<A, std::string>, "operation arguments are bool, int or std::string");
            return ArgumentKind::Text;
        }
    }

    std::string _name;
    std::string _summary;
    std::function<T&(SceneObject&)> _add;
    bool _composite = false;
    std::vector<OperationInfo> _operations;
};

} // namespace Zelvane::Platform
