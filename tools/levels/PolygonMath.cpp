/*
 * Measures, moves, tests and thins polygons held as corner lists whose last point joins back to
 * the first, hence the (i + 1) % n in the edge loops. No state is kept between calls, so each
 * result depends on the arguments alone. Overlap builds on Bounds, SegmentsCross and Contains, and
 * IsSimple on SegmentsCross.
 */
#include "tools/levels/PolygonMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace levels {

// Shoelace sum, positive for counter-clockwise corners with y up. The square (0,0), (1,0), (1,1),
// (0,1) sums to 2 and gives 1; listed backwards it gives -1. Doubles keep the large cancelling
// products from losing digits.
float PolygonMath::SignedArea(const Outline& polygon) {
    double sum = 0;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        Vector2 a = polygon[i], b = polygon[(i + 1) % n];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(sum / 2);
}

// Averages the triangles between the origin and each edge, weighted by signed area, so concave
// parts cancel out. Here area holds twice the real area, which makes the usual divisor of six
// areas 3 * area.
Vector2 PolygonMath::Centroid(const Outline& polygon) {
    double cx = 0, cy = 0, area = 0;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        Vector2 a = polygon[i], b = polygon[(i + 1) % n];
        double cross = static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        area += cross;
        cx += (a.x + b.x) * cross;
        cy += (a.y + b.y) * cross;
    }
    // An outline with no area would divide by about zero, so its first corner stands in.
    if (std::fabs(area) < 1e-9) return polygon.empty() ? Vector2{} : polygon.front();
    return {static_cast<float>(cx / (3 * area)), static_cast<float>(cy / (3 * area))};
}

// Counts the edges crossed by a ray running right from p; an odd count means inside. The one-sided
// y test counts a corner shared by two edges consistently and skips level edges, so the division
// never meets a zero height.
bool PolygonMath::Contains(const Outline& polygon, Vector2 p) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        Vector2 a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

float PolygonMath::BoundaryDistance(const Outline& polygon, Vector2 p) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        Vector2 a = polygon[i], b = polygon[(i + 1) % n];
        Vector2 d = b - a;
        float len = d.sqrMagnitude();
        // Clamping t keeps the nearest point on the edge itself; an edge of no length counts as
        // its start point.
        float t = len > 1e-12f ? std::clamp(Vector2::Dot(p - a, d) / len, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, Vector2::Distance(p, a + d * t));
    }
    return best;
}

Vector2 PolygonMath::Rotate(Vector2 p, Vector2 pivot, float degrees) {
    float r = degrees * engine::Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    Vector2 v = p - pivot;
    return {pivot.x + v.x * c - v.y * s, pivot.y + v.x * s + v.y * c};
}

Outline PolygonMath::Rotate(const Outline& polygon, Vector2 pivot, float degrees) {
    Outline out;
    out.reserve(polygon.size());
    for (Vector2 p : polygon) out.push_back(Rotate(p, pivot, degrees));
    return out;
}

Outline PolygonMath::Translate(const Outline& polygon, Vector2 by) {
    Outline out;
    out.reserve(polygon.size());
    for (Vector2 p : polygon) out.push_back(p + by);
    return out;
}

void PolygonMath::Bounds(const Outline& polygon, Vector2& min, Vector2& max) {
    min = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    max = {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (Vector2 p : polygon) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
}

namespace {

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, zero when all three are in line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

}  // namespace

// Each segment's ends must lie strictly on opposite sides of the other. Segments that only touch
// or lie along one line do not count as crossing.
bool PolygonMath::SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool PolygonMath::Overlap(const Outline& a, const Outline& b) {
    Vector2 amin, amax, bmin, bmax;
    Bounds(a, amin, amax);
    Bounds(b, bmin, bmax);
    // An empty outline has inverted bounds and leaves here, before front() is called on it.
    if (amax.x < bmin.x || bmax.x < amin.x || amax.y < bmin.y || bmax.y < amin.y) return false;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (SegmentsCross(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
    // With no edges crossing, one corner is enough to tell whether an outline lies within the
    // other.
    return Contains(a, b.front()) || Contains(b, a.front());
}

Outline PolygonMath::Simplify(Outline polygon, size_t maxPoints) {
    maxPoints = std::max<size_t>(maxPoints, 3);
    while (polygon.size() > maxPoints) {
        size_t n = polygon.size(), drop = 0;
        float least = -1;
        for (size_t i = 0; i < n; ++i) {
            Vector2 a = polygon[(i + n - 1) % n], b = polygon[i], c = polygon[(i + 1) % n];
            // The areas are measured again on every pass, because dropping a corner gives its
            // neighbours a new triangle. A corner midway on a straight edge scores 0 and goes
            // first; on a tie the earlier corner goes.
            float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
            if (least < 0 || area < least) {
                least = area;
                drop = i;
            }
        }
        polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    return polygon;
}

bool PolygonMath::IsSimple(const Outline& polygon) {
    size_t n = polygon.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // The first and last edges share corner 0, so they are neighbours despite their
            // distant indices.
            if (i == 0 && j == n - 1) continue;
            if (SegmentsCross(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n])) return false;
        }
    return true;
}

}  // namespace levels
