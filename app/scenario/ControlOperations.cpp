/*
 * Keeps operations in a map ordered by name, which serves exact lookups and sorted name lists. The
 * shared registry is filled by three registration functions on first use and is read through a
 * const reference afterwards.
 */
#include "app/scenario/ControlOperations.h"

namespace Zelvane::App {

// A name registered twice keeps the later operation.
void ControlOperations::Register(std::string name, ControlOperation operation) {
    _operations[std::move(name)] = std::move(operation);
}

// The pointer leads into the map and is null for an unknown name; registering the same name again
// changes what it points to.
const ControlOperation* ControlOperations::Find(const std::string& name) const {
    const auto found = _operations.find(name);
    return found == _operations.end() ? nullptr : &found->second;
}

std::vector<std::string> ControlOperations::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, operation] : _operations)
        names.push_back(name + (operation.usage.empty() ? "" : " " + operation.usage));
    return names;
}

std::vector<std::string> ControlOperations::PlainNames() const {
    std::vector<std::string> names;
    for (const auto& [name, operation] : _operations) names.push_back(name);
    return names;
}

void RegisterPanelControls(ControlOperations& operations);
void RegisterLegacyControls(ControlOperations& operations);
void RegisterDiagnosticControls(ControlOperations& operations);

const ControlOperations& ControlOperations::Standard() {
    // Filled while still mutable inside the lambda, then kept const; the language runs this once,
    // even with several threads calling.
    static const ControlOperations operations = [] {
        ControlOperations made;
        RegisterPanelControls(made);
        RegisterLegacyControls(made);
        RegisterDiagnosticControls(made);
        return made;
    }();
    return operations;
}

} // namespace Zelvane::App
