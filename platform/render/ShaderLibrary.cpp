/*
 * Keeps fragment shader sources by name in a map that starts with two built-in ones, and hands out
 * the shared vertex stage and a noise snippet as fixed text. Nothing is compiled here: the code
 * deals in source strings.
 */
#include "platform/render/ShaderLibrary.h"

namespace Zelvane::Platform::Render {

ShaderLibrary::ShaderLibrary() {
    Add(kUnlitTexture, R"glsl(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() { fragColour = texture(_MainTex, vUv) * _Color * vColour; }
)glsl");
    Add(kUnlitColour, R"glsl(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
uniform vec4 _Color;
void main() { fragColour = _Color * vColour; }
)glsl");
}

const std::string* ShaderLibrary::Find(const std::string& name) const {
    const auto found = _shaders.find(name);
    // The pointer leads to the map's own string, so adding a shader under the same name later
    // changes the text it shows.
    return found == _shaders.end() ? nullptr : &found->second;
}

const char* ShaderLibrary::VertexSource() {
    return R"glsl(#version 300 es
in vec3 position;
in vec2 uv;
in vec4 colour;
uniform mat4 mvp;
out vec2 vUv;
out vec4 vColour;
out vec3 vWorld;
uniform mat4 model;
void main() {
    gl_Position = mvp * vec4(position, 1.0);
    vUv = uv;
    vColour = colour;
    vWorld = (model * vec4(position, 1.0)).xyz;
}
)glsl";
}

const char* ShaderLibrary::ValueNoiseSource() {
    // The snippet has no #version line, because it goes inside a shader whose own must come first.
    return R"glsl(
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
)glsl";
}

} // namespace Zelvane::Platform::Render
