#pragma once
// A material: named float and texture properties that a shader reads. Property
// names are turned into identifiers once (PropertyId) and looked up by them.
// Materials are shared by pointer: every renderer holding the same one shows
// the same values; Clone makes an independent copy. The shader is named: the
// renderer looks the name up in its shader library.

#include <map>
#include <memory>
#include <string>

#include "platform/core/Assets.h"

namespace Zelvane::Platform {

class Material {
public:
    explicit Material(std::string name) : _name(std::move(name)) {}

    // The same identifier for the same name, for the whole run.
    static int PropertyId(const std::string& propertyName);
    static const std::string& PropertyName(int id);

    static constexpr const char* kDefaultShader = "Unlit/Texture";

    const std::string& name() const { return _name; }
    const std::string& shader() const { return _shader; }
    void setShader(std::string shader) { _shader = std::move(shader); }
    std::shared_ptr<Material> Clone(std::string name) const;

    // 0 for a float that was never set.
    float GetFloat(int id) const;
    void SetFloat(int id, float value) { _floats[id] = value; }
    float GetFloat(const std::string& propertyName) const { return GetFloat(PropertyId(propertyName)); }
    void SetFloat(const std::string& propertyName, float value) { SetFloat(PropertyId(propertyName), value); }
    bool HasFloat(int id) const { return _floats.contains(id); }

    // Null for a texture that was never set.
    TextureRef GetTexture(int id) const;
    void SetTexture(int id, TextureRef texture) { _textures[id] = std::move(texture); }

    const std::map<int, float>& floats() const { return _floats; }
    const std::map<int, TextureRef>& textures() const { return _textures; }

private:
    std::string _name;
    std::string _shader = kDefaultShader;
    std::map<int, float> _floats;
    std::map<int, TextureRef> _textures;
};

using MaterialRef = std::shared_ptr<Material>;

} // namespace Zelvane::Platform
