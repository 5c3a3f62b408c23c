#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zelvane::RemoteConfig {

// The named text properties of one configuration state, in the order the
// service listed them. Immutable, so it may be shared freely; names may repeat.
class Configuration final {
public:
    struct Property {
        std::string Name;
        std::string Value;

        friend bool operator==(const Property&, const Property&) = default;
    };

    explicit Configuration(std::vector<Property> properties = {}) : _properties(std::move(properties)) {}

    const std::vector<Property>& Properties() const noexcept { return _properties; }

    // The value of the first property whose name equals propertyName exactly
    // (case-sensitive); propertyValue is reset to nothing when none does.
    bool TryGetPropertyValue(std::string_view propertyName, std::optional<std::string>& propertyValue) const;

    std::string GetOrDefault(std::string_view propertyName, std::string defaultValue) const;

private:
    std::vector<Property> _properties;
};

} // namespace Zelvane::RemoteConfig
