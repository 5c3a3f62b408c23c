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
//   uniform sampler2D NAME; each pattern of the library (below) the shader declares
// A material whose shader is not in the library draws with "Unlit/Texture".
//
// A pattern is a function of the surface's texture coordinate too costly to work
// out for every pixel of every frame (noise, say): GLSL defining
// `float pattern(vec2 uv)` over the unit square (it may use ValueNoiseSource),
// drawn once into a texture of the size given, each texel the pattern at its
// centre with half-float precision, read back by the shaders with `texture`.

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

    struct Pattern {
        std::string source;
        int width = 0;
        int height = 0;
    };
    void AddPattern(const std::string& name, std::string source, int width, int height) {
        _patterns[name] = {std::move(source), width, height};
    }
    const std::map<std::string, Pattern>& patterns() const { return _patterns; }

    static const char* VertexSource();
    // GLSL for material shaders to paste in before their main: float noise(vec2 p),
    // a smooth value noise over the plane in 0..1, one cell per unit.
    static const char* ValueNoiseSource();

private:
    std::map<std::string, std::string> _shaders;
    std::map<std::string, Pattern> _patterns;
};

} // namespace Zelvane::Platform::Render
