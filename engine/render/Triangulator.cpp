/*
 * Turns closed outlines into triangles and answers area, containment and distance questions about
 * them. Triangulate sends convex outlines to Bands and cuts the others ear by ear, working on a
 * ring of indices so that its output still refers to the caller's points. Nothing is kept between
 * calls, and Triangulate does not call Clean, so a caller that wants repeated or collinear points
 * gone runs Clean first and uses the indices with the cleaned list.
 */
#include "engine/render/Triangulator.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Twice the signed area of triangle o, a, b: positive for a counter-clockwise turn. (0,0), (1,0),
// (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Points on the edges count as inside, so a reflex vertex touching an ear blocks it.
    float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    // Expects a, b, c counter-clockwise, since a clockwise triangle would turn the signs round.
    // The small negative limit absorbs rounding on the edges.
    return d1 >= -1e-7f && d2 >= -1e-7f && d3 >= -1e-7f;
}

float SegmentDistanceSq(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len = ab.sqrMagnitude();
    // Clamping keeps the nearest point on the segment: for a=(0,0), b=(4,0), p=(6,0), 24/16
    // becomes 1, so b is nearest and the result is 4. A zero-length segment is measured from a.
    float t = len > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len) : 0.0f;
    return (a + ab * t - p).sqrMagnitude();
}

}  // namespace

float Triangulator::SignedArea(const std::vector<Vector2>& outline) {
    float area = 0;
    size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2& a = outline[i];
        const Vector2& b = outline[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

bool Triangulator::Contains(const std::vector<Vector2>& outline, Vector2 p) {
    bool inside = false;
    size_t n = outline.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2& a = outline[i];
        const Vector2& b = outline[j];
        // Counts edges crossed by a ray from p towards +x. Comparing with > at both ends counts a
        // shared vertex once and skips horizontal edges, so the division never has a zero divisor.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

float Triangulator::SignedDistance(const std::vector<Vector2>& outline, Vector2 p) {
    if (outline.size() < 2) return std::numeric_limits<float>::max();
    // One pass for both the nearest edge and the even-odd crossing count (sprite baking calls this a lot).
    float best = std::numeric_limits<float>::max();
    bool inside = false;
    size_t n = outline.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2& a = outline[i];
        const Vector2& b = outline[j];
        best = std::min(best, SegmentDistanceSq(p, a, b));
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    // Comparing squared distances leaves a single square root for the whole outline.
    float d = std::sqrt(best);
    return inside ? -d : d;
}

std::vector<Vector2> Triangulator::Clean(const std::vector<Vector2>& outline) {
    std::vector<Vector2> pts;
    for (const Vector2& p : outline)
        if (pts.empty() || (p - pts.back()).sqrMagnitude() > 1e-10f) pts.push_back(p);
    while (pts.size() > 1 && (pts.front() - pts.back()).sqrMagnitude() <= 1e-10f) pts.pop_back();
    // Removing a point gives its neighbours a new angle, and the loop steps over the point that
    // slides into its place, so passes repeat until one removes nothing.
    bool removed = true;
    while (removed && pts.size() > 3) {
        removed = false;
        for (size_t i = 0; i < pts.size() && pts.size() > 3; ++i) {
            Vector2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
            float scale = std::max((a - b).magnitude() * (c - b).magnitude(), 1e-12f);
            // Dividing by both lengths makes the test depend on angle, not size. The negative dot
            // product requires b to lie between a and c: (0,0), (1,0), (2,0) loses its middle
            // point, while a spike that doubles back stays.
            if (std::fabs(Cross(a, b, c)) / scale < 1e-5f && Vector2::Dot(a - b, c - b) < 0) {
                pts.erase(pts.begin() + static_cast<long>(i));
                removed = true;
            }
        }
    }
    return pts;
}

bool Triangulator::Convex(const std::vector<Vector2>& outline) {
    const size_t n = outline.size();
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float cross = Cross(outline[i], outline[(i + 1) % n], outline[(i + 2) % n]);
        // Nearly flat corners have no reliable sign, so they do not decide the winding.
        if (std::fabs(cross) < 1e-6f) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

void Triangulator::Bands(const std::vector<Vector2>& outline, std::vector<int>& out) {
    const int n = static_cast<int>(outline.size());
    if (n < 3) return;
    auto y = [&](int i) { return outline[static_cast<size_t>(i)].y; };
    int top = 0;
    for (int i = 1; i < n; ++i)
        if (y(i) > y(top)) top = i;
    // l walks forward through the outline and r backward; each step adds one triangle across the
    // gap, n - 2 in all. For the square (0,0), (1,0), (1,1), (0,1) this gives 2,3,1 and then
    // 3,0,1.
    int l = (top + 1) % n, r = (top - 1 + n) % n;
    out.insert(out.end(), {top, l, r});
    for (int made = 1; made < n - 2; ++made) {
        const int nextL = (l + 1) % n, nextR = (r - 1 + n) % n;
        if (y(nextL) >= y(nextR)) {
            out.insert(out.end(), {l, nextL, r});
            l = nextL;
        } else {
            out.insert(out.end(), {l, nextR, r});
            r = nextR;
        }
    }
}

std::vector<int> Triangulator::Triangulate(const std::vector<Vector2>& outline) {
    std::vector<int> out;
    int n = static_cast<int>(outline.size());
    if (n < 3) return out;
    if (Convex(outline)) {
        Bands(outline, out);
        return out;
    }
    std::vector<int> ring(static_cast<size_t>(n));
    bool ccw = SignedArea(outline) >= 0;
    // A clockwise outline is read backwards, so a positive cross product means a convex corner in
    // the ear test below.
    for (int i = 0; i < n; ++i) ring[static_cast<size_t>(i)] = ccw ? i : n - 1 - i;
    auto P = [&](int ringIndex) { return outline[static_cast<size_t>(ring[static_cast<size_t>(ringIndex)])]; };

    int guard = 0;
    while (ring.size() > 3 && guard < n * n) {
        ++guard;
        int m = static_cast<int>(ring.size());
        bool clipped = false;
        for (int i = 0; i < m; ++i) {
            int ip = (i + m - 1) % m, in = (i + 1) % m;
            Vector2 a = P(ip), b = P(i), c = P(in);
            if (Cross(a, b, c) <= 1e-9f) continue;  // reflex or flat
            bool blocked = false;
            for (int k = 0; k < m && !blocked; ++k) {
                if (k == ip || k == i || k == in) continue;
                Vector2 q = P(k);
                // A repeated point at the same position as a corner would count as inside and
                // block the ear.
                if (q == a || q == b || q == c) continue;
                blocked = InTriangle(q, a, b, c);
            }
            if (blocked) continue;
            out.insert(out.end(), {ring[static_cast<size_t>(ip)], ring[static_cast<size_t>(i)],
                                   ring[static_cast<size_t>(in)]});
            ring.erase(ring.begin() + i);
            clipped = true;
            // The erase shifted the ring's positions and made m stale, so the search starts again.
            break;
        }
        if (!clipped) break;
    }
    // What is left (a triangle, or a tangle no ear could be cut from) is fanned.
    for (size_t i = 1; i + 1 < ring.size(); ++i) out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
    return out;
}

}  // namespace engine
