#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2D Rotation(float degrees) {
        float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Translation * rotation * scale, the order of a transform's local matrix.
    static Affine2D TRS(Vector2 t, float degrees, Vector2 s) {
        if (degrees == 0) return {s.x, 0, 0, s.y, t.x, t.y};
        float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    Affine2D Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Length of a unit local vector along x and y after the map (pixels per unit).
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
    bool IsAxisAligned() const { return b == 0 && c == 0; }
};

}  // namespace engine
