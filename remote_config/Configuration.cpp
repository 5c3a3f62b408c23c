/*
 * Looks properties up by a linear scan in listed order, so of two entries with the same name the
 * earlier one wins; the lookup with a default rests on the same scan.
 */
#include "remote_config/Configuration.h"

namespace Zelvane::RemoteConfig {

bool Configuration::TryGetPropertyValue(std::string_view propertyName,
                                        std::optional<std::string>& propertyValue) const {
    for (const Property& property : _properties) {
        if (property.Name == propertyName) {
            propertyValue = property.Value;
            return true;
        }
    }
    propertyValue.reset();
    return false;
}

std::string Configuration::GetOrDefault(std::string_view propertyName, std::string defaultValue) const {
    std::optional<std::string> value;
    // The dereference happens only after a hit, which has filled value.
    return TryGetPropertyValue(propertyName, value) ? std::move(*value) : std::move(defaultValue);
}

} // namespace Zelvane::RemoteConfig
