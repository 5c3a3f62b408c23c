#include "Materials/OcclusionMaskShader/DissolveShader.h"

#include <string>

namespace OcclusionMask {

namespace {

constexpr const char* kPattern = "_DissolvePattern";

// The noise is fixed to the surface (its texture coordinate), so a surface
// dissolves the same way every time; it is worked out once, as a pattern.
const char* const kPatternMain = R"glsl(
float pattern(vec2 uv) {
    vec2 p = uv * vec2(8.0, 6.0);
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
)glsl";

// The threshold runs a little past both ends, so 0 hides nothing and 1 hides
// everything, edge included.
const char* const kShader = R"glsl(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
uniform sampler2D _MainTex;
uniform sampler2D _DissolvePattern;
uniform vec4 _Color;
uniform float _DissolveAmount1;

const float kEdge = 0.08;
const vec3 kGlow = vec3(1.0, 0.62, 0.22);

void main() {
    float amount = clamp(_DissolveAmount1, 0.0, 1.0);
    // A surface all gone costs nothing more: a renderer without a GPU stops at once when every
    // pixel of a block is discarded.
    if (amount >= 1.0) discard;
    float n = texture(_DissolvePattern, vUv).r;
    float threshold = amount * (1.0 + 2.0 * kEdge) - kEdge;
    if (n < threshold) discard;
    vec4 picture = texture(_MainTex, vUv) * _Color * vColour;
    float glow = amount > 0.0 ? 1.0 - smoothstep(threshold, threshold + kEdge, n) : 0.0;
    fragColour = vec4(mix(picture.rgb, kGlow * 1.4, glow), picture.a);
}
)glsl";

} // namespace

void AddDissolveShader(Zelvane::Platform::Render::ShaderLibrary& library) {
    // Finer than the surface ever shows at the render size, for its finest octave's 64 x 48 cells.
    library.AddPattern(
        kPattern, std::string(Zelvane::Platform::Render::ShaderLibrary::ValueNoiseSource()) + kPatternMain,
        1024, 768);
    library.Add(kDissolveShader, kShader);
}

} // namespace OcclusionMask
