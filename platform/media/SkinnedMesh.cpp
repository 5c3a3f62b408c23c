/*
 * Stores blend shape weights in a vector that grows as shapes are written, checking each index
 * against blendShapeCount first.
 */
#include "platform/media/SkinnedMesh.h"

#include "platform/core/Errors.h"

namespace Zelvane::Platform {

void SkinnedMesh::Check(int index) const {
    if (index < 0 || index >= blendShapeCount)
        throw ArgumentOutOfRangeException("index", std::to_string(index),
                                          "Blend shape " + std::to_string(index) + " does not exist on '" +
                                              name() + "'");
}

float SkinnedMesh::GetBlendShapeWeight(int index) const {
    Check(index);
    const auto at = static_cast<std::size_t>(index);
    return at < _weights.size() ? _weights[at] : 0.0f;
}

void SkinnedMesh::SetBlendShapeWeight(int index, float weight) {
    Check(index);
    const auto at = static_cast<std::size_t>(index);
    // Grows only to the written index: a first write to shape 3 makes four entries, the others 0.
    if (_weights.size() <= at) _weights.resize(at + 1, 0.0f);
    _weights[at] = weight;
    // Raised after storing, so a handler reading the weight gets the new one.
    weightWritten.Raise(index, weight);
}

} // namespace Zelvane::Platform
