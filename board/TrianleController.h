#pragma once

#include <vector>

#include "board/TriangleD.h"
#include "engine/core/Math.h"

// Incremental Delaunay triangulation (Bowyer-Watson: an enclosing triangle, the circumcircle test, the
// cavity re-triangulated from its boundary edges) over one-based tables of fixed size. It covers the
// convex hull of the points; the ice area keeps what lies inside its outline.
class TrianleController {
public:
    static constexpr int MaxVertices = 500;
    static constexpr int MaxTriangles = 1000;
    static constexpr int MaxPoints = MaxVertices - 4;  // entry 0 and the enclosing corners

    struct Vert {
        float x = 0, y = 0, z = 0;
    };
    struct Tri {
        int vv0 = 0, vv1 = 0, vv2 = 0;
    };

    TrianleController();

    // Stores the points (beyond MaxPoints they are dropped, with a log line) and triangulates them.
    std::vector<TriangleD> AddData(const std::vector<engine::Vector2>& points);
    int Triangulate(int nvert);
    // Inside or on the circumcircle of the three corners; the centre and radius come out.
    static bool InCircle(engine::Vector2 p, engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3, double& xc,
                         double& yc, double& r);
    static int WhichSide(int xp, int yp, int x1, int y1, int x2, int y2);

    std::vector<Vert> Vertex;
    std::vector<Tri> Triangle;
    int tPoints = 1;
};
