#pragma once
// The dissolve shader of the fragment surfaces: the surface's picture eaten away
// over a noise pattern as "_DissolveAmount1" goes from 0 (whole) to 1 (gone),
// with a glowing edge where it is being eaten.

#include "platform/render/ShaderLibrary.h"

namespace OcclusionMask {

inline constexpr const char* kDissolveShader = "OcclusionMask/Dissolve";

// Adds the shader to a renderer's library under kDissolveShader.
void AddDissolveShader(Zelvane::Platform::Render::ShaderLibrary& library);

} // namespace OcclusionMask
