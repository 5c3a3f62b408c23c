/*
 * Builds the transforms that take a point from an object's own axes to the world, the camera and
 * clip space. They multiply column vectors, so in a * b the matrix b acts first.
 */
#include "platform/render/Matrix4.h"

#include <cmath>

namespace Zelvane::Platform::Render {

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.at(r, k) * b.at(k, c);
            out.at(r, c) = sum;
        }
    return out;
}

// The columns are the rotated, scaled axes and the last one is the position; the bottom row stays
// that of the identity.
Matrix4 Matrix4::Placement(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4 out;
    const Vector3 axes[3] = {rotation * Vector3{scale.x, 0, 0}, rotation * Vector3{0, scale.y, 0},
                             rotation * Vector3{0, 0, scale.z}};
    for (int c = 0; c < 3; ++c) {
        out.at(0, c) = axes[c].x;
        out.at(1, c) = axes[c].y;
        out.at(2, c) = axes[c].z;
    }
    out.at(0, 3) = position.x;
    out.at(1, 3) = position.y;
    out.at(2, 3) = position.z;
    return out;
}

// The last column takes the eye to the origin: an eye at z = -10 looking along +z puts the world's
// origin at depth 10.
Matrix4 Matrix4::View(Vector3 eye, Vector3 right, Vector3 up, Vector3 forward) {
    Matrix4 out;
    const Vector3 rows[3] = {right, up, forward};
    for (int r = 0; r < 3; ++r) {
        out.at(r, 0) = rows[r].x;
        out.at(r, 1) = rows[r].y;
        out.at(r, 2) = rows[r].z;
        out.at(r, 3) = -(rows[r].x * eye.x + rows[r].y * eye.y + rows[r].z * eye.z);
    }
    return out;
}

// Degrees times pi / 360 is half the angle in radians: 90 degrees gives fx = 1.
Matrix4 Matrix4::Perspective(float horizontalFovDegrees, float aspect, float nearPlane, float farPlane) {
    const float fx = 1 / std::tan(horizontalFovDegrees * 3.14159265f / 360);
    return Pinhole(fx, 0, fx * aspect, 0, nearPlane, farPlane); // aspect = width / height
}

Matrix4 Matrix4::Pinhole(float scaleX, float shiftX, float scaleY, float shiftY, float nearPlane,
                         float farPlane) {
    Matrix4 out;
    out.at(0, 0) = scaleX;
    out.at(0, 2) = shiftX;
    out.at(1, 1) = scaleY;
    out.at(1, 2) = shiftY;
    // The camera looks along +z, so w is +z and depth grows with it.
    out.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    // With near 1 and far 3 the terms are 2 and -3, so after division by w, z = 1 gives -1 and z =
    // 3 gives 1.
    out.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
    out.at(3, 2) = 1;
    out.at(3, 3) = 0;
    return out;
}

} // namespace Zelvane::Platform::Render
