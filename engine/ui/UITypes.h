#pragma once

namespace engine {

// The nine places to align text or children in a rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalAlignment(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 top, 0.5 middle, 1 bottom.
inline float VerticalAlignment(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

// Insets in canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr RectOffset() = default;
    constexpr RectOffset(float l, float r, float t, float b) : left(l), right(r), top(t), bottom(b) {}
    static constexpr RectOffset All(float v) { return {v, v, v, v}; }
    constexpr float horizontal() const { return left + right; }
    constexpr float vertical() const { return top + bottom; }
};

}  // namespace engine
