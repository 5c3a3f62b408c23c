#pragma once
// The material shaders the renderer can draw with, by name. Every material
// shader is the fragment stage of GLSL ES 3.00 run after one shared vertex
// stage, and reads:
//   in vec2 vUv;            the surface's texture coordinate (0,0 bottom-left)
//   in vec4 vColour;        the vertex colour
//   out vec4 fragColour;
//   uniform sampler2D NAME; each texture property of the material, and _MainTex
//                           (the video player's picture on a video surface; white when unset)
//   uniform float NAME;     each float property of the material
//   uniform vec4 _Color;    the tint (white)
//   uniform float _Time;    the engine's time in seconds
// A material whose shader is not in the library draws with "Unlit/Texture".

#include <map>
#include <string>

namespace Zelvane::Platform::Render {

class ShaderLibrary {
public:
    static constexpr const char* kUnlitTexture = "Unlit/Texture";
    static constexpr const char* kUnlitColour = "Unlit/Color";

    // Starts with the built-in shaders.
    ShaderLibrary();

    void Add(const std::string& name, std::string fragmentSource) {
        _shaders[name] = std::move(fragmentSource);
    }
    // Null when there is no shader of that name.
    const std::string* Find(const std::string& name) const;

    static const char* VertexSource();
    // GLSL for material shaders to paste in before their main: float noise(vec2 p),
    // a smooth value noise over the plane in 0..1, one cell per unit.
    static const char* ValueNoiseSource();

private:
    std::map<std::string, std::string> _shaders;
};

} // namespace Zelvane::Platform::Render
