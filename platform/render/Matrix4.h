#pragma once
// A 4×4 matrix for OpenGL, column-major, and the camera and object transforms
// of the scene's axes (x right, y up, z forward).

#include <array>

#include "platform/core/Math.h"

namespace Zelvane::Platform::Render {

struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[Index(row, column)]; }
    float at(int row, int column) const { return m[Index(row, column)]; }
    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);

    // Scale, then rotate, then move: a scene object's placement.
    static Matrix4 Placement(Vector3 position, Quaternion rotation, Vector3 scale);
    // World to camera axes for a camera at `eye` with these unit axes.
    static Matrix4 View(Vector3 eye, Vector3 right, Vector3 up, Vector3 forward);
    // Camera axes (z forward) to clip space; the field of view is horizontal.
    static Matrix4 Perspective(float horizontalFovDegrees, float aspect, float nearPlane, float farPlane);
    // Camera axes to clip space through a pinhole whose point (x, y, z) lands at
    // (scaleX x / z + shiftX, scaleY y / z + shiftY) in normalised device coordinates.
    static Matrix4 Pinhole(float scaleX, float shiftX, float scaleY, float shiftY, float nearPlane,
                           float farPlane);

private:
    static std::size_t Index(int row, int column) {
        return static_cast<std::size_t>(column) * 4 + static_cast<std::size_t>(row);
    }
};

} // namespace Zelvane::Platform::Render
