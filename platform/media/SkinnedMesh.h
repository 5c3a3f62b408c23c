#pragma once
// A renderer of a mesh with blend shapes: weights 0..100 per shape, written by
// index. Every write raises weightWritten, so tests can tell "never written"
// from "written with the same value".

#include <vector>

#include "platform/core/Event.h"
#include "platform/media/Renderer.h"

namespace Zelvane::Platform {

class SkinnedMesh : public Renderer {
public:
    int blendShapeCount = 1; // authored with the mesh

    // Fails with an argument-out-of-range error naming "index" outside 0..blendShapeCount-1.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    Event<int, float> weightWritten;

private:
    void Check(int index) const;
    std::vector<float> _weights;
};

} // namespace Zelvane::Platform
