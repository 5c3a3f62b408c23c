#pragma once
// A declared table of a type's authored fields: each field's name, how it is
// written, its default and range, and how a value is read into an instance. The
// one table binds what authored files say, checks it and documents it, so the
// three cannot drift apart. Component types add their operations (ComponentType.h).
//
// Values come through a FieldReader, which a loader implements over its file's
// syntax: it knows where the value is written (for messages), the scene's objects
// (for references) and the assets the pack and the session hold.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

namespace Zelvane::Platform {

class FieldReader {
public:
    virtual ~FieldReader() = default;

    // `null`: a reference to nothing, an asset left out.
    virtual bool IsNull() const = 0;
    // How many elements a list has.
    virtual std::size_t Size() = 0;
    virtual bool Boolean() = 0;
    virtual int Integer() = 0;
    virtual float Number() = 0;
    // A plain text: a name, an address, a key.
    virtual std::string Word() = 0;
    // A text the user reads; the loader may take it from the pack's texts, in the phone's language.
    virtual std::string ShownText() = 0;
    // Exactly `count` numbers in a list written as `shape` ("[x, y]").
    virtual std::vector<float> Numbers(std::size_t count, const std::string& shape) = 0;
    // One of `names`, by its index.
    virtual std::size_t Choice(const std::vector<std::string>& names) = 0;
    // Each element of a list, in order.
    virtual void Each(const std::function<void(FieldReader& element)>& read) = 0;
    virtual SceneObject& Object() = 0;
    // The component of C++ type `type` on the object named here, as `find` looks for it.
    virtual Component& ComponentOf(std::type_index type,
                                   const std::function<Component*(const SceneObject&)>& find) = 0;
    // An asset of C++ type `type` (a sprite, a sound, a data record), as the loader resolves it.
    virtual std::any Asset(std::type_index type) = 0;
    // The calls wired to an event, each an operation of a component on a named object.
    virtual std::vector<std::function<void()>> Calls() = 0;
    [[noreturn]] virtual void Fail(const std::string& problem) = 0;
};

// Names the C++ types a field refers to, for documentation ("RectTransform").
using TypeNamer = std::function<std::string(std::type_index)>;

// Bounds of a number field; a value outside them fails its read.
struct FieldRange {
    std::optional<float> min, max;
    bool minExclusive = false;
    std::string why; // what the bound is for, said with a fault ("the printed width in metres")

    static FieldRange AtLeast(float value) { return {value, std::nullopt, false, {}}; }
    static FieldRange Above(float value) { return {value, std::nullopt, true, {}}; }
    static FieldRange Between(float low, float high) { return {low, high, false, {}}; }
    FieldRange Because(std::string reason) const {
        FieldRange said = *this;
        said.why = std::move(reason);
        return said;
    }

    bool bounded() const { return min || max; }
    // As documentation writes it ("0 or more", "above 0", "0 to 1"); empty when unbounded.
    std::string Text() const;
    // What is wrong with `value`, or none.
    std::optional<std::string> Problem(float value) const;
};

// Names of an enum's values as authored files write them; specialised beside the enum.
template <class E> struct ChoiceNames;

// How a value of type V is written, read and shown. The primary template covers
// assets: the loader resolves them by their C++ type; AssetLabel names them.
template <class V> struct AssetLabel;

template <class V, class = void> struct FieldTraits {
    static std::string Type(const TypeNamer&) { return AssetLabel<V>::kLabel; }
    static void Read(V& value, FieldReader& reader) { value = std::any_cast<V>(reader.Asset(typeid(V))); }
    static std::string Show(const V& value) {
        if constexpr (std::is_constructible_v<bool, const V&>)
            return value ? AssetLabel<V>::Name(value) : "none";
        else
            return AssetLabel<V>::Name(value);
    }
};

template <> struct AssetLabel<SpriteRef> {
    static constexpr const char* kLabel = "image (a file of the pack, or {name: NAME, size: [W, H]})";
    static std::string Name(const SpriteRef& sprite) {
        return sprite->path.empty() ? sprite->name : sprite->path;
    }
};
template <> struct AssetLabel<AudioClipRef> {
    static constexpr const char* kLabel = "sound (a file of the pack)";
    static std::string Name(const AudioClipRef& clip) { return clip->path; }
};
template <> struct AssetLabel<VideoClipRef> {
    static constexpr const char* kLabel = "video (a file name on the video store)";
    static std::string Name(const VideoClipRef& clip) { return clip->name; }
};
template <> struct AssetLabel<TemplateRef> {
    static constexpr const char* kLabel = "template (a name of templates.yaml or of the scene's templates)";
    static std::string Name(const TemplateRef& recipe) { return recipe->name; }
};

template <> struct FieldTraits<bool> {
    static std::string Type(const TypeNamer&) { return "true or false"; }
    static void Read(bool& value, FieldReader& reader) { value = reader.Boolean(); }
    static std::string Show(bool value) { return value ? "true" : "false"; }
};

template <> struct FieldTraits<int> {
    static std::string Type(const TypeNamer&) { return "whole number"; }
    static void Read(int& value, FieldReader& reader) { value = reader.Integer(); }
    static std::string Show(int value) { return std::to_string(value); }
};

template <> struct FieldTraits<float> {
    static std::string Type(const TypeNamer&) { return "number"; }
    static void Read(float& value, FieldReader& reader) { value = reader.Number(); }
    static std::string Show(float value) { return ShortestText(value); }
};

template <> struct FieldTraits<std::string> {
    static std::string Type(const TypeNamer&) { return "text"; }
    static void Read(std::string& value, FieldReader& reader) { value = reader.Word(); }
    static std::string Show(const std::string& value) { return value.empty() ? "\"\"" : "\"" + value + "\""; }
};

// A text that may be left null.
template <> struct FieldTraits<std::optional<std::string>> {
    static std::string Type(const TypeNamer&) { return "text or null"; }
    static void Read(std::optional<std::string>& value, FieldReader& reader) {
        if (reader.IsNull())
            value.reset();
        else
            value = reader.Word();
    }
    static std::string Show(const std::optional<std::string>& value) {
        return value ? FieldTraits<std::string>::Show(*value) : "null";
    }
};

template <> struct FieldTraits<Vector2> {
    static std::string Type(const TypeNamer&) { return "[x, y]"; }
    static void Read(Vector2& value, FieldReader& reader) {
        const auto numbers = reader.Numbers(2, Type({}));
        value = {numbers[0], numbers[1]};
    }
    static std::string Show(Vector2 value) {
        return "[" + ShortestText(value.x) + ", " + ShortestText(value.y) + "]";
    }
};

template <> struct FieldTraits<Vector3> {
    static std::string Type(const TypeNamer&) { return "[x, y, z]"; }
    static void Read(Vector3& value, FieldReader& reader) {
        const auto numbers = reader.Numbers(3, Type({}));
        value = {numbers[0], numbers[1], numbers[2]};
    }
    static std::string Show(Vector3 value) {
        return "[" + ShortestText(value.x) + ", " + ShortestText(value.y) + ", " + ShortestText(value.z) +
               "]";
    }
};

template <> struct FieldTraits<Color> {
    static std::string Type(const TypeNamer&) { return "colour [r, g, b, a] (0 to 1)"; }
    static void Read(Color& value, FieldReader& reader) {
        const auto numbers = reader.Numbers(4, "[r, g, b, a]");
        value = {numbers[0], numbers[1], numbers[2], numbers[3]};
    }
    static std::string Show(Color value) {
        return "[" + ShortestText(value.r) + ", " + ShortestText(value.g) + ", " + ShortestText(value.b) +
               ", " + ShortestText(value.a) + "]";
    }
};

template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& [name, value] : ChoiceNames<E>::All()) names.emplace_back(name);
        return names;
    }
    static std::string Type(const TypeNamer&) {
        std::string text = "one of ";
        for (const std::string& name : Names()) text += (text.size() > 7 ? ", " : "") + name;
        return text;
    }
    static void Read(E& value, FieldReader& reader) {
        value = ChoiceNames<E>::All()[reader.Choice(Names())].second;
    }
    static std::string Show(E value) {
        for (const auto& [name, known] : ChoiceNames<E>::All())
            if (known == value) return std::string(name);
        return "?";
    }
};

// A reference to a component: the name or path of an object that has one.
template <class C> struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string Type(const TypeNamer& nameOf) {
        return nameOf(typeid(C)) + " (an object's name or path)";
    }
    static void Read(Ref<C>& value, FieldReader& reader) {
        if (reader.IsNull()) {
            value = nullptr;
            return;
        }
        value = &static_cast<C&>(reader.ComponentOf(
            typeid(C), [](const SceneObject& object) -> Component* { return object.GetComponent<C>(); }));
    }
    static std::string Show(const Ref<C>& value) { return value ? value->gameObject().Path() : "none"; }
};

template <> struct FieldTraits<Ref<SceneObject>> {
    static std::string Type(const TypeNamer&) { return "object (a name or path)"; }
    static void Read(Ref<SceneObject>& value, FieldReader& reader) {
        if (reader.IsNull())
            value = nullptr;
        else
            value = &reader.Object();
    }
    static std::string Show(const Ref<SceneObject>& value) { return value ? value->Path() : "none"; }
};

template <class E> struct FieldTraits<std::vector<E>> {
    static std::string Type(const TypeNamer& nameOf) { return "list of " + FieldTraits<E>::Type(nameOf); }
    static void Read(std::vector<E>& value, FieldReader& reader) {
        value.clear();
        reader.Each([&value](FieldReader& element) {
            E item{};
            FieldTraits<E>::Read(item, element);
            value.push_back(std::move(item));
        });
    }
    static std::string Show(const std::vector<E>& value) {
        std::string text;
        for (const E& item : value) text += (text.empty() ? "" : ", ") + FieldTraits<E>::Show(item);
        return "[" + text + "]";
    }
};

// One field of a table of T.
template <class T> struct TableField {
    std::string name;
    std::function<std::string(const TypeNamer&)> type;
    std::string defaultValue; // as an authored file would write it
    FieldRange range;
    std::function<void(T&, FieldReader&)> read;
    std::function<std::string(const T&)> show; // the value now, as a file would write it; may be empty
    bool required = false;                     // an authored file must give it
    bool readWhenAbsent = false;               // an authored file that leaves it out gives its default
};

inline std::string ShownTextType(const TypeNamer&) {
    return "shown text (plain, or {key: NAME} of texts.yaml)";
}

// Self is the table type its declarations chain on (a ComponentTable adds operations).
template <class T, class Self = void> class FieldTable {
    using Chain = std::conditional_t<std::is_void_v<Self>, FieldTable, Self>;

public:
    using Target = T;

    // A public member, read in place (a hook list gains the calls given).
    template <class V, class C> Chain& Add(std::string name, V C::*member, FieldRange range = {}) {
        static_assert(std::is_base_of_v<C, T>);
        return Push(
            std::move(name), range,
            [member, range](T& target, FieldReader& reader) {
                V& value = target.*member;
                FieldTraits<V>::Read(value, reader);
                Check(value, range, reader);
            },
            [member](const T& target) { return FieldTraits<V>::Show(target.*member); }, FieldTraits<V>::Type);
    }

    // A property written through its setter and read through its getter.
    template <class V, class C, class Arg>
    Chain& Add(std::string name, V (C::*getter)() const, void (C::*setter)(Arg), FieldRange range = {}) {
        static_assert(std::is_base_of_v<C, T>);
        using Value = std::decay_t<V>;
        return Push(
            std::move(name), range,
            [setter, range](T& target, FieldReader& reader) {
                Value value{};
                FieldTraits<Value>::Read(value, reader);
                Check(value, range, reader);
                (target.*setter)(std::move(value));
            },
            [getter](const T& target) { return FieldTraits<Value>::Show((target.*getter)()); },
            FieldTraits<Value>::Type);
    }

    // A value the table reads and hands to `apply`, for fields that are no member of their own.
    template <class V>
    Chain& Apply(std::string name, const std::string& defaultValue, std::function<void(T&, V)> apply,
                 FieldRange range = {}) {
        Push(
            std::move(name), range,
            [apply = std::move(apply), range](T& target, FieldReader& reader) {
                V value{};
                FieldTraits<V>::Read(value, reader);
                Check(value, range, reader);
                apply(target, std::move(value));
            },
            {}, FieldTraits<V>::Type);
        _fields.back().defaultValue = defaultValue;

        return static_cast<Chain&>(*this);
    }

    // A member whose whole value an asset of the pack gives (a list a pack file holds, say),
    // named as `label` says, whatever its type.
    template <class V, class C> Chain& AddAsset(std::string name, V C::*member, std::string label) {
        static_assert(std::is_base_of_v<C, T>);
        return Push(
            std::move(name), {},
            [member](T& target, FieldReader& reader) {
                target.*member = std::any_cast<V>(reader.Asset(typeid(V)));
            },
            [member](const T& target) { return FieldTraits<V>::Show(target.*member); },
            [label = std::move(label)](const TypeNamer&) { return label; });
    }

    // A text the user reads, possibly per language.
    template <class C, class Text>
    Chain& ShownText(std::string name, Text (C::*getter)() const, void (C::*setter)(std::string)) {
        static_assert(std::is_base_of_v<C, T>);
        return Push(
            std::move(name), {},
            [setter](T& target, FieldReader& reader) { (target.*setter)(reader.ShownText()); },
            [getter](const T& target) { return FieldTraits<std::string>::Show((target.*getter)()); },
            ShownTextType);
    }
    template <class C> Chain& ShownText(std::string name, std::string C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        return Push(
            std::move(name), {},
            [member](T& target, FieldReader& reader) { target.*member = reader.ShownText(); },
            [member](const T& target) { return FieldTraits<std::string>::Show(target.*member); },
            ShownTextType);
    }

    // The field declared last must be given.
    Chain& Required() {
        _fields.back().required = true;
        _fields.back().defaultValue = "required";
        return static_cast<Chain&>(*this);
    }

    // The field declared last takes its default, as written, when a file leaves it out.
    Chain& ReadWhenAbsent() {
        _fields.back().readWhenAbsent = true;
        return static_cast<Chain&>(*this);
    }

    // A field as another table declared it.
    Chain& AddField(TableField<T> field) {
        _fields.push_back(std::move(field));
        return static_cast<Chain&>(*this);
    }

    const std::vector<TableField<T>>& fields() const { return _fields; }

private:
    template <class V> static void Check(const V& value, const FieldRange& range, FieldReader& reader) {
        if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>)
            if (const auto problem = range.Problem(static_cast<float>(value))) reader.Fail(*problem);
    }

    // The default shown is the value of a fresh instance.
    Chain& Push(std::string name, FieldRange range, std::function<void(T&, FieldReader&)> read,
                std::function<std::string(const T&)> show,
                std::function<std::string(const TypeNamer&)> type) {
        std::string defaultValue = show ? show(Sample()) : std::string();
        _fields.push_back({std::move(name), std::move(type), std::move(defaultValue), range, std::move(read),
                           std::move(show), false, false});
        return static_cast<Chain&>(*this);
    }

    const T& Sample() {
        if (!_sample) _sample = std::make_shared<T>();
        return *_sample;
    }

    std::vector<TableField<T>> _fields;
    std::shared_ptr<T> _sample;
};

} // namespace Zelvane::Platform
