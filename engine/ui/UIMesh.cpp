#include "engine/ui/UIMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Triangulator.h"

namespace engine {
namespace {

Vertex MakeVertex(const UIDrawContext& ctx, Vector2 local, Color color, float u = 0, float v = 0) {
    Vector2 s = ctx.toScreen.Apply(local);
    return Vertex{s.x, s.y, color, u, v};
}

// Shorter edges count as none: the joins of a fully rounded outline meet only up to float noise, and the
// direction of that noise is no normal.
constexpr float MIN_EDGE = 1e-3f;

Vector2 EdgeNormal(Vector2 a, Vector2 b) {
    Vector2 d = b - a;
    float len = d.magnitude();
    if (len < MIN_EDGE) return {0, 0};
    return {d.y / len, -d.x / len};  // outward for a counter-clockwise outline
}

// Convex shapes in bands across the screen (cheap to rasterise); others (a radial fill's sector past a
// half turn) fanned from their first point, which they are drawn around. The bands are cut on the
// points rounded to whole pixels, as the software renderer draws them: a thin band cut on the exact
// points can turn over once its corners are rounded and cover its neighbours' pixels a second time
// (dark dashes along a tilted shadow). Any diagonals cut a convex outline validly, so the exact shape
// keeps a valid cut; should a rounded band still turn over (rounding dented the outline), ear clipping
// cuts the rounded outline.
void Triangles(const std::vector<Vector2>& poly, const std::vector<Vertex>& verts, std::vector<int>& idx) {
    if (!Triangulator::Convex(poly)) {
        for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
        return;
    }
    std::vector<Vector2> onPixels;
    onPixels.reserve(verts.size());
    for (const Vertex& v : verts) onPixels.push_back({std::nearbyint(v.x), std::nearbyint(v.y)});
    const size_t from = idx.size();
    Triangulator::Bands(onPixels, idx);
    const bool ccw = Triangulator::SignedArea(onPixels) >= 0;
    for (size_t t = from; t + 2 < idx.size(); t += 3) {
        const Vector2 a = onPixels[static_cast<size_t>(idx[t])], b = onPixels[static_cast<size_t>(idx[t + 1])],
                      c = onPixels[static_cast<size_t>(idx[t + 2])];
        const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (ccw ? turn < 0 : turn > 0) {
            idx.resize(from);
            std::vector<int> cut = Triangulator::Triangulate(onPixels);
            idx.insert(idx.end(), cut.begin(), cut.end());
            return;
        }
    }
}

}  // namespace

int UIMesh::SegmentsFor(float radiusPixels) {
    if (radiusPixels <= 0.5f) return 0;
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(radiusPixels) * 1.6f)), 2, 16);
}

void UIMesh::RoundedRect(Rect r, float radius, int segments, std::vector<Vector2>& out) {
    out.clear();
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (segments <= 0) {
        out = {{r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}, {r.xMin(), r.yMin()}};
        return;
    }
    const Vector2 centres[4] = {{r.xMax() - radius, r.yMin() + radius},
                                {r.xMax() - radius, r.yMax() - radius},
                                {r.xMin() + radius, r.yMax() - radius},
                                {r.xMin() + radius, r.yMin() + radius}};
    out.reserve(static_cast<size_t>(4 * (segments + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        float start = -90.0f + 90.0f * static_cast<float>(corner);
        for (int i = 0; i <= segments; ++i) {
            float a = (start + 90.0f * static_cast<float>(i) / static_cast<float>(segments)) * Mathf::Deg2Rad;
            out.push_back({centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius});
        }
    }
}

void UIMesh::ClipHalfPlane(std::vector<Vector2>& poly, Vector2 origin, Vector2 normal) {
    if (poly.empty()) return;
    std::vector<Vector2> out;
    out.reserve(poly.size() + 2);
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float da = Vector2::Dot(a - origin, normal), db = Vector2::Dot(b - origin, normal);
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    poly.swap(out);
}

void UIMesh::Fan(const UIDrawContext& ctx, TextureId texture, const std::vector<Vector2>& poly, Color color,
                 Rect bounds, Rect uv, BlendMode blend) {
    GradientFan(ctx, texture, poly, color, color, bounds, uv, blend);
}

void UIMesh::GradientFan(const UIDrawContext& ctx, TextureId texture, const std::vector<Vector2>& poly, Color top,
                         Color bottom, Rect bounds, Rect uv, BlendMode blend) {
    if (poly.size() < 3 || (top.a <= 0 && bottom.a <= 0)) return;
    std::vector<Vertex> verts;
    std::vector<int> idx;
    verts.reserve(poly.size());
    idx.reserve((poly.size() - 2) * 3);
    float iw = bounds.width != 0 ? 1.0f / bounds.width : 0, ih = bounds.height != 0 ? 1.0f / bounds.height : 0;
    for (Vector2 p : poly) {
        float u = uv.x + (p.x - bounds.x) * iw * uv.width;
        float up = (p.y - bounds.y) * ih;
        float v = uv.y + (1.0f - up) * uv.height;
        verts.push_back(MakeVertex(ctx, p, Color::Lerp(bottom, top, up), u, v));
    }
    Triangles(poly, verts, idx);
    ctx.list->AddTriangles(texture, verts.data(), static_cast<int>(verts.size()), idx.data(),
                           static_cast<int>(idx.size()), blend);
}

void UIMesh::Feather(const UIDrawContext& ctx, const std::vector<Vector2>& poly, Color color, float width) {
    const int n = static_cast<int>(poly.size());
    if (n < 3 || width <= 0 || color.a <= 0) return;
    std::vector<Vertex> verts;
    std::vector<int> idx;
    verts.reserve(static_cast<size_t>(n) * 2);
    idx.reserve(static_cast<size_t>(n) * 6);
    Color clear = color.WithAlpha(0);
    for (int i = 0; i < n; ++i) {
        // Neighbouring edges of zero length (sharp corners in a rounded outline) are skipped.
        Vector2 before{0, 0}, after{0, 0};
        for (int k = 1; k < n && before == Vector2{0, 0}; ++k) before = EdgeNormal(poly[(i - k + n) % n], poly[(i - k + 1 + n) % n]);
        for (int k = 0; k < n - 1 && after == Vector2{0, 0}; ++k) after = EdgeNormal(poly[(i + k) % n], poly[(i + k + 1) % n]);
        Vector2 normal = (before + after).normalized();
        float cosHalf = std::max(0.35f, Vector2::Dot(normal, after));
        verts.push_back(MakeVertex(ctx, poly[static_cast<size_t>(i)], color));
        verts.push_back(MakeVertex(ctx, poly[static_cast<size_t>(i)] + normal * (width / cosHalf), clear));
    }
    for (int i = 0; i < n; ++i) {
        int a = 2 * i, b = 2 * ((i + 1) % n);
        int quad[6] = {a, b, b + 1, a, b + 1, a + 1};
        idx.insert(idx.end(), quad, quad + 6);
    }
    ctx.list->AddTriangles(0, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

void UIMesh::Band(const UIDrawContext& ctx, const std::vector<Vector2>& outer, const std::vector<Vector2>& inner,
                  Color color) {
    const int n = static_cast<int>(outer.size());
    if (n < 3 || inner.size() != outer.size() || color.a <= 0) return;
    std::vector<Vertex> verts;
    std::vector<int> idx;
    verts.reserve(static_cast<size_t>(n) * 2);
    for (int i = 0; i < n; ++i) {
        verts.push_back(MakeVertex(ctx, outer[static_cast<size_t>(i)], color));
        verts.push_back(MakeVertex(ctx, inner[static_cast<size_t>(i)], color));
    }
    for (int i = 0; i < n; ++i) {
        int a = 2 * i, b = 2 * ((i + 1) % n);
        int quad[6] = {a, b, b + 1, a, b + 1, a + 1};
        idx.insert(idx.end(), quad, quad + 6);
    }
    ctx.list->AddTriangles(0, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

void UIMesh::Quad(const UIDrawContext& ctx, TextureId texture, Rect r, Color color, Rect uv, BlendMode blend) {
    if (color.a <= 0) return;
    if (ctx.toScreen.IsAxisAligned()) {
        Vector2 p0 = ctx.toScreen.Apply({r.xMin(), r.yMax()}), p1 = ctx.toScreen.Apply({r.xMax(), r.yMin()});
        Rect s(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y));
        // Mirrored by a negative scale: swap the uv edges so the picture mirrors too.
        if (p1.x < p0.x) uv = Rect(uv.x + uv.width, uv.y, -uv.width, uv.height);
        if (p1.y < p0.y) uv = Rect(uv.x, uv.y + uv.height, uv.width, -uv.height);
        ctx.list->AddQuad(texture, s, color, uv, blend);
        return;
    }
    Vertex v[4] = {MakeVertex(ctx, {r.xMin(), r.yMax()}, color, uv.x, uv.y),
                   MakeVertex(ctx, {r.xMax(), r.yMax()}, color, uv.x + uv.width, uv.y),
                   MakeVertex(ctx, {r.xMax(), r.yMin()}, color, uv.x + uv.width, uv.y + uv.height),
                   MakeVertex(ctx, {r.xMin(), r.yMin()}, color, uv.x, uv.y + uv.height)};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    ctx.list->AddTriangles(texture, v, 4, idx, 6, blend);
}

}  // namespace engine
