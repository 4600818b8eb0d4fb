#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Shape helpers for graphics: convex outlines in canvas-local units (counter-clockwise, y up)
// turned into draw-list triangles through a UIDrawContext.
class UIMesh {
public:
    // Corner arc segments for a radius of that many screen pixels.
    static int SegmentsFor(float radiusPixels);
    // The outline of a rounded rectangle, starting at the bottom-right corner, counter-clockwise.
    static void RoundedRect(Rect r, float radius, int segments, std::vector<Vector2>& out);
    // Keeps the part of a convex polygon where Dot(p - origin, normal) >= 0.
    static void ClipHalfPlane(std::vector<Vector2>& poly, Vector2 origin, Vector2 normal);
    // A filled convex polygon; uv maps `bounds` linearly onto `uv` (top-left texture origin).
    static void Fan(const UIDrawContext& ctx, TextureId texture, const std::vector<Vector2>& poly, Color color,
                    Rect bounds, Rect uv = Rect(0, 0, 1, 1), BlendMode blend = BlendMode::Alpha);
    // The same with a vertical gradient: `top` at the top edge of `bounds`, `bottom` at its bottom edge.
    static void GradientFan(const UIDrawContext& ctx, TextureId texture, const std::vector<Vector2>& poly, Color top,
                            Color bottom, Rect bounds, Rect uv = Rect(0, 0, 1, 1), BlendMode blend = BlendMode::Alpha);
    // A ring outside a convex polygon fading from `color` to transparent over `width` local units:
    // anti-aliased edges and soft shadows.
    static void Feather(const UIDrawContext& ctx, const std::vector<Vector2>& poly, Color color, float width);
    // A band between two outlines with the same number of points (borders).
    static void Band(const UIDrawContext& ctx, const std::vector<Vector2>& outer, const std::vector<Vector2>& inner,
                     Color color);
    static void Quad(const UIDrawContext& ctx, TextureId texture, Rect local, Color color, Rect uv = Rect(0, 0, 1, 1),
                     BlendMode blend = BlendMode::Alpha);
};

}  // namespace engine
