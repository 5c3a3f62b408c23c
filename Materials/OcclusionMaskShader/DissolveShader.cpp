#include "Materials/OcclusionMaskShader/DissolveShader.h"

#include <string>

namespace OcclusionMask {

namespace {

// The noise is fixed to the surface (its texture coordinate), so a surface
// dissolves the same way every time. The threshold runs a little past both ends,
// so 0 hides nothing and 1 hides everything, edge included.
const char* const kHead = R"glsl(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _DissolveAmount1;

const float kEdge = 0.08;
const vec3 kGlow = vec3(1.0, 0.62, 0.22);
)glsl";

const char* const kMain = R"glsl(

float pattern(vec2 p) {
    float value = 0.0, weight = 0.5;
    for (int octave = 0; octave < 4; ++octave) {
        value += weight * noise(p);
        p *= 2.0;
        weight *= 0.5;
    }
    // Spread the bell of summed octaves out to about even shares, so the amount
    // is the part of the picture gone.
    return clamp(smoothstep(0.16, 0.8, value), 0.001, 0.999);
}

void main() {
    float amount = clamp(_DissolveAmount1, 0.0, 1.0);
    float n = pattern(vUv * vec2(8.0, 6.0));
    float threshold = amount * (1.0 + 2.0 * kEdge) - kEdge;
    if (n < threshold) discard;
    vec4 picture = texture(_MainTex, vUv) * _Color * vColour;
    float glow = amount > 0.0 ? 1.0 - smoothstep(threshold, threshold + kEdge, n) : 0.0;
    fragColour = vec4(mix(picture.rgb, kGlow * 1.4, glow), picture.a);
}
)glsl";

} // namespace

void AddDissolveShader(Zelvane::Platform::Render::ShaderLibrary& library) {
    library.Add(kDissolveShader,
                std::string(kHead) + Zelvane::Platform::Render::ShaderLibrary::ValueNoiseSource() + kMain);
}

} // namespace OcclusionMask
