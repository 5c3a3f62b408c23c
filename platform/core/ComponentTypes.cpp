/*
 * Backs the component tables with range messages, argument parsing and a registry searched by
 * name. The registry keeps each type once, under its name; a second index leads from the C++ type
 * to that name, so a lookup by C++ type takes two steps. Operation lookups split a qualified name,
 * find the type and then search its list. Lookups hand out pointers into the registry's own
 * storage, so they last no longer than it does.
 */
#include "platform/core/ComponentTypes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <cxxabi.h>

namespace Zelvane::Platform {

// The limits in words, empty when there is neither: a minimum of 1 alone reads "1 or more", or
// "above 1" when it is exclusive.
std::string FieldRange::Text() const {
    if (min && max) return ShortestText(*min) + " to " + ShortestText(*max);
    if (min) return minExclusive ? "above " + ShortestText(*min) : ShortestText(*min) + " or more";
    if (max) return ShortestText(*max) + " or less";
    return {};
}

// None when the value fits, otherwise the message to show, with the field's reason in brackets if
// it has one. The maximum itself is allowed; the minimum is too unless minExclusive is set, so
// with an exclusive minimum of 0 the value 0 fails and 0.5 passes.
std::optional<std::string> FieldRange::Problem(float value) const {
    const bool low = min && (minExclusive ? value <= *min : value < *min);
    const bool high = max && value > *max;
    if (!low && !high) return std::nullopt;
    std::string problem;
    // Past this first case just one limit is set, and it is the one that was broken, so the later
    // branches can read max or min without checking it again.
    if (min && max)
        problem = "must be between " + ShortestText(*min) + " and " + ShortestText(*max);
    else if (high)
        problem = "must be at most " + ShortestText(*max);
    else if (minExclusive)
        problem = "must be above " + ShortestText(*min);
    else if (*min == 0)
        problem = "must not be negative";
    else
        problem = "must be at least " + ShortestText(*min);
    return why.empty() ? problem : problem + " (" + why + ")";
}

std::optional<OperationArgument> ParseArgument(ArgumentKind kind, std::string_view text) {
    switch (kind) {
    case ArgumentKind::Boolean:
        if (text == "true") return true;
        if (text == "false") return false;
        return std::nullopt;
    case ArgumentKind::Integer: {
        // The whole text must be the number: "12" and "-3" read, while "12px", "+5", " 5", an
        // empty text and a value too large for int give none.
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }
    case ArgumentKind::Text:
        return std::string(text);
    }
    // Reached only with a value outside the enumeration.
    return std::nullopt;
}

std::string OperationInfo::Usage() const {
    std::string usage;
    for (const ArgumentInfo& argument : arguments) usage += (usage.empty() ? "" : " ") + argument.name;
    return usage;
}

// Returns the first match in declaration order, or null; the pointer goes stale if the fields
// vector changes.
const FieldInfo* ComponentType::Field(std::string_view fieldName) const {
    for (const FieldInfo& field : fields)
        if (field.name == fieldName) return &field;
    return nullptr;
}

const OperationInfo* ComponentType::Operation(std::string_view operationName) const {
    for (const OperationInfo& operation : operations)
        if (operation.name == operationName) return &operation;
    return nullptr;
}

std::vector<std::string> ComponentType::FieldNames() const {
    std::vector<std::string> names;
    for (const FieldInfo& field : fields) names.push_back(field.name);
    return names;
}

// The name is checked before either map changes, so a refused type leaves the registry as it was.
void ComponentTypes::Add(ComponentType type) {
    if (_types.contains(type.name))
        throw std::logic_error("component type '" + type.name + "' declared twice");
    // A type that adds several components has no C++ type and is found by name only. If two names
    // share a C++ type, emplace keeps the first.
    if (type.type) _byType.emplace(*type.type, type.name);
    std::string name = type.name;
    _types.emplace(std::move(name), std::move(type));
}

// Growing the list may move its elements, so OperationInfo pointers obtained earlier for this type
// must not be used afterwards.
void ComponentTypes::AddOperation(std::string_view typeName, OperationInfo operation) {
    const auto found = _types.find(typeName);
    if (found == _types.end())
        throw std::logic_error("no component type '" + std::string(typeName) + "' to add an operation to");
    found->second.operations.push_back(std::move(operation));
}

const ComponentType* ComponentTypes::Find(std::string_view name) const {
    const auto found = _types.find(name);
    return found == _types.end() ? nullptr : &found->second;
}

const ComponentType* ComponentTypes::OfType(std::type_index type) const {
    const auto found = _byType.find(type);
    return found == _byType.end() ? nullptr : Find(found->second);
}

// typeid sees the object's dynamic type and the match is exact: a class derived from a declared
// type is not found unless it has a table of its own.
const ComponentType* ComponentTypes::Of(const Component& component) const {
    return OfType(typeid(component));
}

std::vector<std::string> ComponentTypes::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : _types) names.push_back(name);
    return names;
}

std::optional<ComponentTypes::FoundOperation>
ComponentTypes::FindOperation(std::string_view qualified) const {
    // The first dot splits the name, so "GameObject.SetActive" looks up the type "GameObject" and
    // then its operation "SetActive".
    const std::size_t dot = qualified.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const ComponentType* type = Find(qualified.substr(0, dot));
    if (!type) return std::nullopt;
    const OperationInfo* operation = type->Operation(qualified.substr(dot + 1));
    if (!operation) return std::nullopt;
    return FoundOperation{type, operation};
}

std::vector<std::string> ComponentTypes::OperationNames() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : _types)
        for (const OperationInfo& operation : type.operations) names.push_back(name + "." + operation.name);
    // The map yields types by name, but operations come in the order they were declared, so the
    // full names still need sorting.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ComponentTypes::OperationUsages() const {
    std::vector<std::string> usages;
    for (const std::string& name : OperationNames()) {
        // The result is used unchecked because the name was just built from the registry; this
        // relies on type names containing no dot.
        const std::string usage = FindOperation(name)->operation->Usage();
        usages.push_back(usage.empty() ? name : name + " " + usage);
    }
    return usages;
}

std::string ComponentTypes::NameOf(std::type_index type) const {
    if (const auto found = _byType.find(type); found != _byType.end()) return found->second;
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer releases it with std::free.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Keeps what follows the last "::", so "Zelvane::Platform::Browser" becomes "Browser".
    if (const std::size_t last = name.rfind("::"); last != std::string::npos) name = name.substr(last + 2);
    return name;
}

ComponentType ComponentTypes::GameObjectType() {
    ComponentType type;
    type.name = "GameObject";
    type.summary = "what every scene object can do";
    type.onEveryObject = true;
    // Acts on the scene object directly and needs no component. A missing argument throws
    // std::out_of_range, one that is not a bool std::bad_variant_access.
    type.operations.push_back({"SetActive",
                               {{"true|false", ArgumentKind::Boolean}},
                               [](SceneObject& object, const std::vector<OperationArgument>& args) {
                                   object.SetActive(std::get<bool>(args.at(0)));
                               }});
    return type;
}

} // namespace Zelvane::Platform
