/*
 * Implements the rotation arithmetic and the text forms of the value types. Euler and EulerAngles
 * share one rotation order and must change together. Angles are degrees outside and radians
 * inside.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace Zelvane::Platform {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// The axis must have unit length. Half the angle is used because rotating a vector multiplies by
// the quaternion twice: 90 degrees about y gives about (0, 0.707, 0, 0.707).
Quaternion AxisAngle(float ax, float ay, float az, float radians) {
    const float s = std::sin(radians / 2);
    return {ax * s, ay * s, az * s, std::cos(radians / 2)};
}

// fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360.0f : wrapped;
}

// Prints -0 as 0 so that timelines read cleanly.
std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", v == 0 ? 0.0f : v);
    std::string text = buffer;
    // Small negatives such as -0.0002 pass the zero test above but still round to "-0.000".
    if (text == "-0.000") text = "0.000";
    return text;
}
} // namespace

float Vector3::Magnitude() const { return std::sqrt(x * x + y * y + z * z); }

Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Inverse only negates x, y and z, so q must have unit length; (0, 0, 0, 2) would scale v by 4.
Vector3 operator*(Quaternion q, Vector3 v) {
    const Quaternion p{v.x, v.y, v.z, 0};
    const Quaternion r = q * p * q.Inverse();
    return {r.x, r.y, r.z};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    const Quaternion qx = AxisAngle(1, 0, 0, degrees.x * kDegToRad);
    const Quaternion qy = AxisAngle(0, 1, 0, degrees.y * kDegToRad);
    const Quaternion qz = AxisAngle(0, 0, 1, degrees.z * kDegToRad);
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): rotation order z, x, y.
    const float sinX = std::clamp(2 * (w * x - y * z), -1.0f, 1.0f);
    // The clamp above keeps rounding from pushing the sine past 1, where asin returns NaN.
    const float ex = std::asin(sinX);
    float ey, ez;
    // Near 90 degrees of x, from about 89.2, y and z turn about the same axis, so z is set to 0
    // and y takes the whole turn.
    if (std::abs(sinX) < 0.9999f) {
        ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {
        ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        ez = 0;
    }
    return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length == 0) return Identity();
    return {x / length, y / length, z / length, w / length};
}

std::string ShortestText(float value) {
    char text[32];
    // to_chars writes no terminating zero, hence the string is built from the end pointer.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
float Clamp(float value, float min, float max) { return std::clamp(value, min, max); }

std::string ToString(Vector2 v) { return "(" + Number(v.x) + ", " + Number(v.y) + ")"; }
std::string ToString(Vector3 v) { return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")"; }
std::string ToString(Quaternion q) {
    return "(" + Number(q.x) + ", " + Number(q.y) + ", " + Number(q.z) + ", " + Number(q.w) + ")";
}
std::string ToString(Color c) {
    return "(" + Number(c.r) + ", " + Number(c.g) + ", " + Number(c.b) + ", " + Number(c.a) + ")";
}

} // namespace Zelvane::Platform
