/*
 * Interns property names in one process-wide table and serves a material's values by the resulting
 * ids. An id is the name's index in the table, so it means the same for every material.
 */
#include "platform/media/Material.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/core/Errors.h"

namespace Zelvane::Platform {

namespace {

struct PropertyNames {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};

// Built on first use, so materials made during static initialization can use it too.
PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

} // namespace

int Material::PropertyId(const std::string& propertyName) {
    PropertyNames& table = Names();
    std::lock_guard lock(table.mutex);
    // The candidate id is the present size of names: the first name gets 0, the second 1. For a
    // known name nothing is inserted and its old id comes back; names must grow with ids to keep
    // this true.
    const auto [found, added] = table.ids.try_emplace(propertyName, static_cast<int>(table.names.size()));
    if (added) table.names.push_back(propertyName);
    return found->second;
}

const std::string& Material::PropertyName(int id) {
    PropertyNames& table = Names();
    std::lock_guard lock(table.mutex);
    if (id < 0 || static_cast<std::size_t>(id) >= table.names.size())
        throw ArgumentOutOfRangeException("id", std::to_string(id),
                                          "No material property has the identifier " + std::to_string(id));
    return table.names[static_cast<std::size_t>(id)];
}

std::shared_ptr<Material> Material::Clone(std::string name) const {
    // The property maps are copied, so later sets on either material do not show in the other,
    // while the texture references still point to the same textures.
    auto copy = std::make_shared<Material>(std::move(name));
    copy->_shader = _shader;
    copy->_floats = _floats;
    copy->_textures = _textures;
    return copy;
}

float Material::GetFloat(int id) const {
    const auto found = _floats.find(id);
    return found == _floats.end() ? 0.0f : found->second;
}

TextureRef Material::GetTexture(int id) const {
    const auto found = _textures.find(id);
    return found == _textures.end() ? nullptr : found->second;
}

} // namespace Zelvane::Platform
