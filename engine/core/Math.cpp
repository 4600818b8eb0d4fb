/*
 * Implements the quaternion operations that need trigonometry: building from angles, rotating
 * vectors, reading angles back and blending. The formulas expect unit quaternions and work in
 * radians, converting from and to degrees at the edges.
 */
#include "engine/core/Math.h"

namespace engine {

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // q = qy * qx * qz
    auto axis = [](float deg, float ax, float ay, float az) {
        // A quaternion stores half the turn: 90 degrees around y gives h = 45 degrees and (0,
        // 0.707, 0, 0.707).
        float h = deg * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return Quaternion{ax * s, ay * s, az * s, std::cos(h)};
    };
    // The rightmost factor acts on a vector first, so swapping factors changes the result and
    // breaks eulerAngles as the inverse.
    return axis(ey, 0, 1, 0) * axis(ex, 1, 0, 0) * axis(ez, 0, 0, 1);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    // Expanded form of q * v * inverse(q) that saves two quaternion products; it holds only for
    // unit length.
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): y-x-z order.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the value slightly past 1, where asin returns NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    // Past about 89.2 degrees of pitch, the y and z turns share nearly one axis and can't be told
    // apart, so z is set to 0 and y takes the combined turn.
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    } else {
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        while (d < 0) d += 360.0f;
        while (d >= 360.0f) d -= 360.0f;
        // Rounding noise such as -0.0001 wraps to 359.9999, which is reported as 0 instead.
        if (d > 359.9995f) d = 0;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b when the dot is negative takes the shorter way
    // round.
    if (dot < 0) { b = {-b.x, -b.y, -b.z, -b.w}; dot = -dot; }
    float wa, wb;
    // For nearly equal rotations sin(th) approaches 0 and the division loses precision, so linear
    // weights are used and the normalisation below restores unit length.
    if (dot > 0.9995f) {
        wa = 1 - t; wb = t;
    } else {
        float th = std::acos(dot);
        float s = std::sin(th);
        wa = std::sin((1 - t) * th) / s;
        wb = std::sin(t * th) / s;
    }
    Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    float m = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value makes q and -q count as 0 degrees apart, and the min keeps acos within
    // its domain.
    float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(dot, 1.0f)) * Mathf::Rad2Deg;
}

}  // namespace engine
