/*
 * Splits a set of points into triangles by adding them one at a time to a growing mesh. AddData
 * copies the points into Vertex, has Triangulate fill Triangle with index triples, and turns those
 * back into coordinates. Both tables are used from entry 1, and tPoints is the next free vertex
 * entry. It is not reset, so another AddData on the same object adds to the earlier points.
 */
#include "board/TrianleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

// With 500 entries, points take 1 to 496 and the enclosing corners 497 to 499, which is why
// MaxPoints is 4 less than the table size.
TrianleController::TrianleController() : Vertex(MaxVertices), Triangle(MaxTriangles) {}

std::vector<TriangleD> TrianleController::AddData(const std::vector<engine::Vector2>& points) {
    if (static_cast<int>(points.size()) > MaxPoints)
        engine::Log::Warning("Ice area: " + std::to_string(points.size()) + " points, only the first " +
                             std::to_string(MaxPoints) + " are triangulated");
    for (const engine::Vector2& p : points) {
        if (tPoints > MaxPoints) break;
        Vertex[static_cast<size_t>(tPoints)].x = p.x;
        Vertex[static_cast<size_t>(tPoints)].y = p.y;
        ++tPoints;
    }
    int n = tPoints - 1;
    std::vector<TriangleD> result;
    // Fewer than three points cannot form a triangle.
    if (n < 3) return result;
    int count = Triangulate(n);
    for (int k = 1; k <= count; ++k) {
        const Tri& t = Triangle[static_cast<size_t>(k)];
        auto at = [this](int i) {
            return engine::Vector2(Vertex[static_cast<size_t>(i)].x, Vertex[static_cast<size_t>(i)].y);
        };
        result.push_back({at(t.vv0), at(t.vv1), at(t.vv2)});
    }
    return result;
}

// Needs nvert of at least 1 and three free vertex entries after it. Returns the number of
// triangles, held in entries 1 to that number.
int TrianleController::Triangulate(int nvert) {
    auto V = [this](int i) -> Vert& { return Vertex[static_cast<size_t>(i)]; };
    auto T = [this](int i) -> Tri& { return Triangle[static_cast<size_t>(i)]; };
    float xmin = V(1).x, xmax = xmin, ymin = V(1).y, ymax = ymin;
    for (int i = 2; i <= nvert; ++i) {
        xmin = std::min(xmin, V(i).x);
        xmax = std::max(xmax, V(i).x);
        ymin = std::min(ymin, V(i).y);
        ymax = std::max(ymax, V(i).y);
    }
    float dmax = std::max(xmax - xmin, ymax - ymin);
    float xmid = (xmax + xmin) / 2, ymid = (ymax + ymin) / 2;
    // Mended: the enclosing corners keep their fractions (truncated to whole numbers they could cut
    // into a small area and lose its triangles), and stand a little further out.
    float reach = 2 * dmax + 1;
    // For points filling the square from 0 to 1, reach is 3 and the corners are (-2.5, -1), (0.5,
    // 3.5) and (3.5, -1). They are stored behind the real points, so an index above nvert marks a
    // corner.
    V(nvert + 1) = {xmid - reach, ymid - reach / 2, 0};
    V(nvert + 2) = {xmid, ymid + reach, 0};
    V(nvert + 3) = {xmid + reach, ymid - reach / 2, 0};
    T(1) = {nvert + 1, nvert + 2, nvert + 3};
    int ntri = 1;
    std::vector<std::pair<int, int>> edges;
    edges.reserve(3 * MaxTriangles);
    // Each point removes the triangles whose circumcircle holds it, then the hole is filled with
    // triangles from its outline to the point.
    for (int i = 1; i <= nvert; ++i) {
        edges.clear();
        engine::Vector2 p(V(i).x, V(i).y);
        int j = 1;
        while (j <= ntri) {
            const Tri t = T(j);
            double xc, yc, r;
            if (InCircle(p, {V(t.vv0).x, V(t.vv0).y}, {V(t.vv1).x, V(t.vv1).y}, {V(t.vv2).x, V(t.vv2).y}, xc, yc, r)) {
                if (edges.size() + 3 > static_cast<size_t>(3 * MaxTriangles)) break;
                edges.emplace_back(t.vv0, t.vv1);
                edges.emplace_back(t.vv1, t.vv2);
                edges.emplace_back(t.vv2, t.vv0);
                // The last triangle fills the gap, and j stays put so that the moved one is tested
                // too.
                T(j) = T(ntri);
                --ntri;
            } else {
                ++j;
            }
        }
        for (size_t a = 0; a < edges.size(); ++a)
            for (size_t b = a + 1; b < edges.size(); ++b) {
                if ((edges[a].first == 0 && edges[a].second == 0) || (edges[b].first == 0 && edges[b].second == 0))
                    continue;
                // Neighbours with the same winding walk their shared edge in opposite directions.
                // Triangles 1-2-3 and 1-3-4 hold 3-1 and 1-3, which cancel, leaving the outline
                // 1-2, 2-3, 3-4, 4-1. Entry 0 is no vertex, so {0, 0} can mark a cancelled edge.
                if (edges[b].first == edges[a].second && edges[b].second == edges[a].first) {
                    edges[a] = {0, 0};
                    edges[b] = {0, 0};
                }
            }
        for (const auto& e : edges) {
            if (e.first == 0 && e.second == 0) continue;
            if (ntri + 1 >= MaxTriangles) break;
            ++ntri;
            // The edge keeps its direction, so the new triangle has the winding that later
            // cancellations rely on.
            T(ntri) = {e.first, e.second, i};
        }
    }
    int j = 1;
    while (j <= ntri) {
        const Tri& t = T(j);
        // Triangles touching an enclosing corner were only scaffolding; removal again swaps in the
        // last one and tests it.
        if (t.vv0 > nvert || t.vv1 > nvert || t.vv2 > nvert) {
            T(j) = T(ntri);
            --ntri;
        } else {
            ++j;
        }
    }
    return ntri;
}

bool TrianleController::InCircle(engine::Vector2 p, engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3,
                                 double& xc, double& yc, double& r) {
    const double eps = 0.000001;
    double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    // Three corners at one height have no circle. xc, yc and r are left unset here, so they may be
    // read only after other outcomes.
    if (std::fabs(y1 - y2) < eps && std::fabs(y2 - y3) < eps) return false;
    // The bisector of a level edge is vertical and has no slope, so its x is the edge's middle.
    // For (0, 0), (2, 0), (2, 2) that gives xc = 1, and the other bisector gives yc = 1.
    if (std::fabs(y2 - y1) < eps) {
        double m2 = -(x3 - x2) / (y3 - y2), mx2 = (x2 + x3) / 2, my2 = (y2 + y3) / 2;
        xc = (x2 + x1) / 2;
        yc = m2 * (xc - mx2) + my2;
    } else if (std::fabs(y3 - y2) < eps) {
        double m1 = -(x2 - x1) / (y2 - y1), mx1 = (x1 + x2) / 2, my1 = (y1 + y2) / 2;
        xc = (x3 + x2) / 2;
        yc = m1 * (xc - mx1) + my1;
    } else {
        double m1 = -(x2 - x1) / (y2 - y1), m2 = -(x3 - x2) / (y3 - y2);
        double mx1 = (x1 + x2) / 2, mx2 = (x2 + x3) / 2, my1 = (y1 + y2) / 2, my2 = (y2 + y3) / 2;
        // The x where both perpendicular bisectors have the same y.
        xc = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
        yc = m1 * (xc - mx1) + my1;
    }
    double rsqr = (x2 - xc) * (x2 - xc) + (y2 - yc) * (y2 - yc);
    r = std::sqrt(rsqr);
    double dx = p.x - xc, dy = p.y - yc;
    // A point on the circle counts as inside; the tolerance keeps float corners from missing it.
    return dx * dx + dy * dy <= rsqr * (1 + 1e-9);
}

// The sign of a cross product: for the line (0, 0) to (10, 0), the point (5, 5) gives e = 50 and
// so -1, the left side with y up. On the line it is 0. The products are widened so they do not
// overflow int.
int TrianleController::WhichSide(int xp, int yp, int x1, int y1, int x2, int y2) {
    long long e = static_cast<long long>(yp - y1) * (x2 - x1) - static_cast<long long>(y2 - y1) * (xp - x1);
    return e > 0 ? -1 : e == 0 ? 0 : 1;
}
