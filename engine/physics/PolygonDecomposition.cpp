/*
 * Turns a polygon outline into convex, counter-clockwise pieces, working on vertex indices until
 * the end so that shared edges match exactly. Decompose cleans and checks the outline, cuts it
 * into triangles, then merges neighbours while the result stays convex and within the vertex
 * limit. The stages depend on their order: triangulation expects counter-clockwise points without
 * straight vertices, and merging expects pieces that wind the same way. MakeSafeConvex is separate
 * from that path and rebuilds a single piece as its convex hull, refusing one that is too small or
 * too thin.
 */
#include "engine/physics/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <box2d/box2d.h>

namespace engine {
namespace {

// The header repeats these Box2D values without including Box2D; a library built with other limits
// stops the build here.
static_assert(PolygonDecomposition::LINEAR_SLOP == b2_linearSlop);
static_assert(PolygonDecomposition::WELD_DISTANCE == 0.5f * b2_linearSlop);
static_assert(PolygonDecomposition::MAX_PIECE_VERTICES == b2_maxPolygonVertices);

using Polygon = std::vector<Vector2>;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
// Twice the signed area of a, b, c: positive when c lies left of the line from a to b. (0,0),
// (1,0), (0,1) gives 1.
float Orient(Vector2 a, Vector2 b, Vector2 c) { return Cross(b - a, c - a); }

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The turn at b is below the tolerance: b adds nothing to the outline (straight or a spike).
bool Straight(Vector2 a, Vector2 b, Vector2 c) {
    // Scaling by both edge lengths makes this a limit on the sine of the turn, whatever the
    // outline's size. A zero-length edge gives 0 <= 0 and counts as straight.
    Vector2 u = b - a, v = c - b;
    return std::fabs(Cross(u, v)) <= 1e-6f * u.magnitude() * v.magnitude();
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // Clamping keeps the nearest point on the segment; a segment of no length measures to a.
    float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

bool SegmentsMeet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    float o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
    // Strictly opposite signs on both segments mean a true crossing. End points that lie on or
    // near the other segment are left to the distance test below.
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
    const float touch = PolygonDecomposition::WELD_DISTANCE;
    return DistanceToSegment(c, a, b) <= touch || DistanceToSegment(d, a, b) <= touch ||
           DistanceToSegment(a, c, d) <= touch || DistanceToSegment(b, c, d) <= touch;
}

void RemoveStraightVertices(Polygon& p) {
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            size_t n = p.size();
            if (Straight(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) {
                // The next vertex slides into slot i and is skipped by ++i, so the outer loop
                // repeats until a whole pass removes nothing.
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
}

std::string CleanOutline(const std::vector<Vector2>& outline, Polygon& out) {
    const float weld = PolygonDecomposition::WELD_DISTANCE;
    for (Vector2 p : outline) {
        if (!Finite(p)) return "a point is not a finite number";
        if (out.empty() || Vector2::Distance(p, out.back()) > weld) out.push_back(p);
    }
    while (out.size() > 1 && Vector2::Distance(out.front(), out.back()) <= weld) out.pop_back();
    if (out.size() < 3) return "fewer than 3 distinct points";
    RemoveStraightVertices(out);
    if (out.size() < 3 || std::fabs(PolygonDecomposition::SignedArea(out)) <= weld * weld) return "no area";
    size_t n = out.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a vertex and would count as touching. With 4 points only
            // the pairs 0-2 and 1-3 are tested.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (SegmentsMeet(out[i], out[(i + 1) % n], out[j], out[(j + 1) % n])) return "edges cross or touch";
        }
    // Triangulate reads a positive Orient as a convex corner, which holds only for
    // counter-clockwise order.
    if (PolygonDecomposition::SignedArea(out) < 0) std::reverse(out.begin(), out.end());
    return "";
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Points on the border count as inside, so a vertex lying on an ear's edge also blocks that
    // ear.
    return Orient(a, b, p) >= 0 && Orient(b, c, p) >= 0 && Orient(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon without straight vertices.
std::vector<std::vector<int>> Triangulate(const Polygon& p) {
    std::vector<int> ring(p.size());
    for (size_t i = 0; i < p.size(); ++i) ring[i] = static_cast<int>(i);
    std::vector<std::vector<int>> triangles;
    while (ring.size() > 3) {
        size_t m = ring.size();
        bool clipped = false;
        // One vertex leaves the ring per round. The second pass runs only when the first finds no
        // ear, and it removes a straight vertex without emitting a triangle, because that corner
        // covers no area.
        for (int pass = 0; pass < 2 && !clipped; ++pass) {
            for (size_t k = 0; k < m; ++k) {
                int i0 = ring[(k + m - 1) % m], i1 = ring[k], i2 = ring[(k + 1) % m];
                Vector2 a = p[static_cast<size_t>(i0)], b = p[static_cast<size_t>(i1)], c = p[static_cast<size_t>(i2)];
                bool straight = Straight(a, b, c);
                // The second pass drops straight vertices left behind by earlier clips.
                if (pass == 0 ? (straight || Orient(a, b, c) <= 0) : !straight) continue;
                bool ear = true;
                for (int j : ring) {
                    if (j == i0 || j == i1 || j == i2) continue;
                    if (InTriangle(p[static_cast<size_t>(j)], a, b, c)) { ear = false; break; }
                }
                if (!ear && pass == 0) continue;
                if (pass == 0) triangles.push_back({i0, i1, i2});
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
                clipped = true;
                break;
            }
        }
        // Neither pass could remove a vertex, so going on would loop forever; Decompose reports
        // the empty result as an error.
        if (!clipped) return {};
    }
    if (!Straight(p[static_cast<size_t>(ring[0])], p[static_cast<size_t>(ring[1])], p[static_cast<size_t>(ring[2])]))
        triangles.push_back(ring);
    return triangles;
}

Polygon Points(const Polygon& p, const std::vector<int>& ids) {
    Polygon out;
    out.reserve(ids.size());
    for (int i : ids) out.push_back(p[static_cast<size_t>(i)]);
    return out;
}

bool StrictlyConvex(const Polygon& q) {
    size_t n = q.size();
    for (size_t i = 0; i < n; ++i)
        if (Orient(q[(i + n - 1) % n], q[i], q[(i + 1) % n]) <= 0) return false;
    return true;
}

// Joins p and q across their shared edge (u, v in p, v, u in q).
std::vector<int> Join(const std::vector<int>& p, const std::vector<int>& q, int u, int v) {
    auto rotated = [](const std::vector<int>& ring, int first) {
        auto it = std::find(ring.begin(), ring.end(), first);
        std::vector<int> out(it, ring.end());
        out.insert(out.end(), ring.begin(), it);
        return out;
    };
    std::vector<int> a = rotated(p, v);  // v ... u
    std::vector<int> b = rotated(q, u);  // u ... v
    // The ends of b are u and v, which a already holds, so only its middle is added. {0,1,2} and
    // {0,2,3} with u = 2, v = 0 give a = {0,1,2}, b = {2,3,0} and the joined ring {0,1,2,3}.
    a.insert(a.end(), b.begin() + 1, b.end() - 1);
    return a;
}

// Hertel-Mehlhorn: drop diagonals while the joined piece stays convex and small enough.
void MergePieces(const Polygon& points, std::vector<std::vector<int>>& pieces, int maxVertices) {
    bool merged = true;
    while (merged) {
        merged = false;
        // Keys are directed edges: as the pieces wind the same way, a neighbour holds the shared
        // edge reversed. The map is rebuilt after a merge because erasing a piece shifts the
        // indices.
        std::map<std::pair<int, int>, size_t> edgeOwner;
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t k = 0; k < pieces[i].size(); ++k)
                edgeOwner[{pieces[i][k], pieces[i][(k + 1) % pieces[i].size()]}] = i;
        for (size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (size_t k = 0; k < pieces[i].size() && !merged; ++k) {
                int u = pieces[i][k], v = pieces[i][(k + 1) % pieces[i].size()];
                auto it = edgeOwner.find({v, u});
                // No owner means an edge of the outline itself. A lower index means the pair was
                // already tried from the other piece.
                if (it == edgeOwner.end() || it->second <= i) continue;
                size_t j = it->second;
                std::vector<int> joined = Join(pieces[i], pieces[j], u, v);
                // Vertices made straight by the join are dropped from the piece.
                std::vector<int> kept;
                for (size_t t = 0; t < joined.size(); ++t) {
                    size_t n = joined.size();
                    Vector2 a = points[static_cast<size_t>(joined[(t + n - 1) % n])];
                    Vector2 b = points[static_cast<size_t>(joined[t])];
                    Vector2 c = points[static_cast<size_t>(joined[(t + 1) % n])];
                    if (!Straight(a, b, c)) kept.push_back(joined[t]);
                }
                // The limit is checked after straight vertices are dropped, so they don't use up
                // the vertex allowance.
                if (static_cast<int>(kept.size()) > maxVertices || kept.size() < 3) continue;
                if (!StrictlyConvex(Points(points, kept))) continue;
                pieces[i] = std::move(kept);
                // j is greater than i, so the erase leaves the merged piece in its place.
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }
}

}  // namespace

float PolygonDecomposition::SignedArea(const std::vector<Vector2>& polygon) {
    // Shoelace sum, positive for counter-clockwise order. It is kept in double because the
    // products can nearly cancel when the polygon lies far from the origin.
    double sum = 0;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        Vector2 a = polygon[i], b = polygon[(i + 1) % n];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(sum * 0.5);
}

PolygonDecomposition::Result PolygonDecomposition::Decompose(const std::vector<Vector2>& outline, int maxVertices) {
    Result result;
    // A limit of 2 becomes 3 and one of 20 becomes 8, so a triangle fits and Box2D's maximum
    // holds.
    maxVertices = std::clamp(maxVertices, 3, MAX_PIECE_VERTICES);
    Polygon clean;
    result.error = CleanOutline(outline, clean);
    if (!result.ok()) return result;
    std::vector<std::vector<int>> pieces = Triangulate(clean);
    if (pieces.empty()) {
        result.error = "the outline could not be split into triangles";
        return result;
    }
    MergePieces(clean, pieces, maxVertices);
    for (auto& ids : pieces) result.pieces.push_back(Points(clean, ids));
    return result;
}

bool PolygonDecomposition::MakeSafeConvex(std::vector<Vector2>& piece) {
    std::vector<Vector2> pts;
    for (Vector2 p : piece) {
        if (!Finite(p)) return false;
        // Compared with all points kept so far, not just the previous one, since the hull doesn't
        // depend on the input order.
        bool distinct = std::all_of(pts.begin(), pts.end(),
                                    [&](Vector2 q) { return Vector2::Distance(p, q) > LINEAR_SLOP; });
        if (distinct) pts.push_back(p);
    }
    if (pts.size() < 3) return false;
    // The hull is built as a lower chain from left to right and an upper chain back, which needs
    // the points ordered by x, then y.
    std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Orient(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The upper chain starts at the rightmost point, already in the hull; the bound lower stops it
    // from popping the finished lower chain.
    for (size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Orient(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The upper chain ends on the starting point again, so the last entry is a duplicate.
    hull.resize(k > 0 ? k - 1 : 0);
    // A hull of more than 8 vertices is refused as well as one under 3; on any false return the
    // caller's piece is unchanged.
    if (hull.size() < 3 || hull.size() > static_cast<size_t>(MAX_PIECE_VERTICES)) return false;
    float area = SignedArea(hull);
    float longest = 0;
    for (size_t i = 0; i < hull.size(); ++i)
        longest = std::max(longest, Vector2::Distance(hull[i], hull[(i + 1) % hull.size()]));
    // Twice the area over the longest edge estimates the thickness. The triangle (0,0), (1,0),
    // (0.5,0.004) has area 0.002, which passes the area test, but its thickness of 0.004 is below
    // 0.005 and it is refused.
    if (area < LINEAR_SLOP * LINEAR_SLOP || 2 * area / longest < LINEAR_SLOP) return false;
    piece = std::move(hull);
    return true;
}

}  // namespace engine
