#pragma once
// The component types a program knows, by the name authored files write and by
// their C++ type: what the scene and template loaders add, what `call` runs and
// what the documentation of fields lists.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/ComponentType.h"

namespace Zelvane::Platform {

class ComponentTypes {
public:
    // A second type of the same name is a programming error (std::logic_error).
    void Add(ComponentType type);
    // An operation a program adds to a type declared elsewhere (a demonstration's, say).
    void AddOperation(std::string_view typeName, OperationInfo operation);

    const ComponentType* Find(std::string_view name) const;
    // The type of a component as it was made; null for one no table declares.
    const ComponentType* Of(const Component& component) const;
    const ComponentType* OfType(std::type_index type) const;
    // Every type, by name.
    const std::map<std::string, ComponentType, std::less<>>& all() const { return _types; }
    std::vector<std::string> Names() const;

    struct FoundOperation {
        const ComponentType* type;
        const OperationInfo* operation;
    };
    // "Type.Operation", or none.
    std::optional<FoundOperation> FindOperation(std::string_view qualified) const;
    // "Type.Operation" of every operation, sorted.
    std::vector<std::string> OperationNames() const;
    // The same with their arguments: "Type.Operation ARGS".
    std::vector<std::string> OperationUsages() const;

    // A type's name for documentation and messages: its table's, else its C++ name's last part.
    std::string NameOf(std::type_index type) const;

    // GameObject: the operations of every scene object (SetActive).
    static ComponentType GameObjectType();

private:
    std::map<std::string, ComponentType, std::less<>> _types;
    std::map<std::type_index, std::string> _byType;
};

} // namespace Zelvane::Platform
