/*
 * Provides the value types for vectors, rotations, colours and rectangles, with the scalar helpers
 * they build on. Operators such as + and * return new values, while the compound forms change a
 * vector in place. Blending methods limit t to 0..1 through Mathf::Clamp01, except the
 * LerpUnclamped variants, which can go past either end. Angles passed in or returned are in
 * degrees.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Length at or below which normalized() treats a vector as having no direction.
    static constexpr float Epsilon = 1.0e-6f;
    // As with std::clamp, lo must not be greater than hi, or the behaviour is undefined.
    static float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
    static int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
    static float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends return 0 instead of dividing by zero. Reversed ends work too: a = 10, b = 0, v =
    // 2.5 gives -7.5 / -10 = 0.75.
    static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
    // Lands exactly on the target once it is within reach, so repeated calls don't overshoot or
    // jitter: 0 towards 1 by 0.4 gives 0.4, 0.8, 1. A negative maxDelta moves away from the
    // target.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    // The tolerance is 0.00001 for values up to 1 and grows with the larger one beyond that, so
    // near 1000 it is about 0.01.
    static bool Approximately(float a, float b) { return std::fabs(a - b) < 1.0e-5f * std::max({1.0f, std::fabs(a), std::fabs(b)}); }
    // lround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3. The result must fit in an
    // int.
    static int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
    // A plain cast cuts towards zero, so floor is needed for negatives: -1.5 gives -2, not -1.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    // Angle in degrees wrapped to (-180, 180].
    static float DeltaAngle(float current, float target) {
        // fmod leaves a value strictly between -360 and 360, so one correction is enough. From 350
        // to 10 the difference is -340, which becomes 20; a difference of exactly -180 becomes
        // 180.
        float d = std::fmod(target - current, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d <= -180.0f) d += 360.0f;
        return d;
    }
};

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares components exactly, so computed values that differ only by rounding are unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root; compare it with a squared distance, for example 25 for a radius of
    // 5.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // A vector too short to have a reliable direction gives zero rather than a division by almost
    // nothing, so the result isn't guaranteed to have length 1.
    Vector2 normalized() const { float m = magnitude(); return m > Mathf::Epsilon ? *this / m : Vector2{}; }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    // Multiplies component by component, unlike Dot, which sums the products into one number.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // This and the conversion below are implicit, so 2D and 3D vectors mix freely in calls. Going
    // to Vector2 drops z without notice, and coming back sets it to 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr operator Vector2() const { return {x, y}; }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const { float m = magnitude(); return m > Mathf::Epsilon ? *this / m : Vector3{}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of arguments sets the sign: Cross(right, up) is forward (0, 0, 1), while Cross(up,
    // right) is (0, 0, -1).
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // The second test prevents a division by a near-zero length when the two points
        // practically coincide.
        if (m <= maxDelta || m < Mathf::Epsilon) return target;
        // d / m is the unit direction, so the step is exactly maxDelta long: from (0, 0, 0)
        // towards (3, 4, 0) by 1 gives (0.6, 0.8, 0).
        return current + d / m * maxDelta;
    }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Quaternion {
    // The defaults form the identity rotation, so a default-built Quaternion leaves vectors
    // unchanged.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Unity's convention: rotate around z, then x, then y (degrees).
    static Quaternion Euler(float ex, float ey, float ez);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    Vector3 eulerAngles() const;
    // Not commutative: (a * b) applied to a vector rotates by b first, then by a.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const;
    // Negating the vector part gives the inverse only at unit length, since nothing here divides
    // by the squared length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // Exact comparison, so q and -q are unequal although they rotate alike; Angle treats them as
    // the same.
    bool operator==(const Quaternion&) const = default;
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static float Angle(Quaternion a, Quaternion b);
};

struct Color {
    // The default is opaque white, which leaves another colour unchanged when multiplied with it.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // Red sits in the highest byte and alpha in the lowest: 0xFF8000FF gives r = 1, g = 128 / 255
    // (about 0.502), b = 0, a = 1.
    static constexpr Color FromRGBA(uint32_t rgba) {
        return {((rgba >> 24) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f, ((rgba >> 8) & 0xFF) / 255.0f,
                (rgba & 0xFF) / 255.0f};
    }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha along with the colour channels and does not clamp; use WithAlpha to set alpha
    // alone.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;
    // Color has no subtraction, so b + a * -1 stands for b - a. Alpha is blended like the other
    // channels.
    static Color Lerp(Color a, Color b, float t) { t = Mathf::Clamp01(t); return a + (b + a * -1.0f) * t; }
    static Color LerpUnclamped(Color a, Color b, float t) { return a + (b + a * -1.0f) * t; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    // The far edges are computed from position and size, so changing x or y moves the whole
    // rectangle without resizing it.
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Near edges count as inside and far edges don't, so a point on the border of two adjoining
    // rectangles belongs to only one. With x = 0 and width = 10, 0 is inside and 10 is not.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // Strict comparisons mean that rectangles that merely touch don't overlap: one ending at x =
    // 10 and one starting there give false. Widths and heights are expected not to be negative.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
