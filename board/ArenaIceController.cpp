/*
 * Builds an ice patch when the component starts: the points' world positions become an outline,
 * the outline is split into triangles, and the result feeds both physics and drawing. The collider
 * takes the outline as it is, while the picture takes the triangle mesh kept in combined. A
 * rebuild first clears everything under Parent, so it can run again after points have moved. An
 * outline that yields no triangle leaves no collider and hides the picture.
 */
#include "board/ArenaIceController.h"

#include <cmath>

#include "board/TrianleController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Triangulator.h"

namespace {

// Half the cross product of two edges, made positive so winding does not matter: (0,0), (4,0),
// (0,3) gives |4 * 3 - 0 * 0| * 0.5 = 6.
float TriangleArea(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
}

}  // namespace

// Sums unsigned areas, so overlapping triangles count twice instead of cancelling. TrianglesOf
// relies on this total to tell whether its triangles fill the outline.
float ArenaIceController::Mesh::Area() const {
    float area = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        area +=
            TriangleArea(vertices[static_cast<size_t>(triangles[i])], vertices[static_cast<size_t>(triangles[i + 1])],
                         vertices[static_cast<size_t>(triangles[i + 2])]);
    return area;
}

void ArenaIceController::Start() { CreateSpriteAllPoint(); }

std::vector<engine::Vector3> ArenaIceController::ConvertToVector3Array(const std::vector<engine::Vector2>& points) {
    std::vector<engine::Vector3> out;
    for (engine::Vector2 p : points) out.emplace_back(p.x, p.y, 0);
    return out;
}

// A fan around point 0: five points give (0,1,2), (0,2,3), (0,3,4). It covers a convex outline
// only, and it writes indices alone, so mesh.vertices must hold the same points in the same order.
void ArenaIceController::TriangulatePolygon(Mesh& mesh, const std::vector<engine::Vector2>& points) {
    mesh.triangles.clear();
    for (int i = 2; i < static_cast<int>(points.size()); ++i)
        mesh.triangles.insert(mesh.triangles.end(), {0, i - 1, i});
}

engine::Vector2 ArenaIceController::GetTriangleCenter(const TriangleD& t) { return (t.p1 + t.p2 + t.p3) / 3.0f; }

bool ArenaIceController::IsPointInTriangle(engine::Vector2 p, engine::Vector2 p0, engine::Vector2 p1,
                                           engine::Vector2 p2) {
    float s = p0.y * p2.x - p0.x * p2.y + (p2.y - p0.y) * p.x + (p0.x - p2.x) * p.y;
    float t = p0.x * p1.y - p0.y * p1.x + (p0.y - p1.y) * p.x + (p1.x - p0.x) * p.y;
    // Opposite signs put the point outside whichever way the corners wind; the flip below then
    // handles clockwise and counterclockwise triangles alike.
    if ((s < 0) != (t < 0)) return false;
    float A = -p1.y * p2.x + p0.y * (p2.x - p1.x) + p0.x * (p1.y - p2.y) + p1.x * p2.y;
    if (A < 0) {
        s = -s;
        t = -t;
        A = -A;
    }
    // Strict comparisons leave out points on an edge or corner, and a triangle of zero area
    // contains nothing.
    return s > 0 && t > 0 && s + t < A;
}

ArenaIceController::Mesh ArenaIceController::TrianglesOf(const std::vector<engine::Vector2>& outline) {
    Mesh mesh;
    if (outline.size() < 3) return mesh;
    TrianleController triangulation;
    // Mended: the Delaunay triangles cover the hull of the points; only those inside the outline are ice.
    for (const TriangleD& t : triangulation.AddData(outline)) {
        // The centre decides for the whole triangle, so one that crosses a concave edge may be
        // kept or dropped wholly. The area test below catches the resulting surplus or gap.
        if (!engine::Triangulator::Contains(outline, GetTriangleCenter(t))) continue;
        // Corners are not shared between triangles: the second one kept uses vertices 3, 4 and 5
        // even where it touches the first.
        int first = static_cast<int>(mesh.vertices.size());
        mesh.vertices.insert(mesh.vertices.end(), {t.p1, t.p2, t.p3});
        mesh.triangles.insert(mesh.triangles.end(), {first, first + 1, first + 2});
    }
    float want = std::fabs(engine::Triangulator::SignedArea(outline));
    // The tolerance is a thousandth of the outline's area, but at least 0.001: an area of 20
    // accepts a difference of 0.02. Beyond that, vertices and indices are both replaced, since the
    // ear clipping's indices refer to the outline's own points.
    if (std::fabs(mesh.Area() - want) <= 1e-3f * std::max(1.0f, want)) return mesh;
    mesh.vertices = outline;
    mesh.triangles = engine::Triangulator::Triangulate(outline);
    return mesh;
}

void ArenaIceController::CreateCornerSprite(const TriangleD& triangle) {
    engine::GameObject* go = engine::GameObject::Create("CornerSprite", Parent.get());
    go->AddComponent<engine::PolygonCollider2D>()->SetPoints({triangle.p1, triangle.p2, triangle.p3});
}

void ArenaIceController::CreateSpriteAllPoint() {
    if (!Parent) {
        engine::Log::Warning("Ice area: no parent to build under");
        return;
    }
    // Counting down keeps the remaining indexes valid while detaching shrinks the child list.
    // Anything placed under Parent is lost on a rebuild.
    for (int i = Parent->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = Parent->GetChild(i)->gameObject();
        child->transform()->SetParent(nullptr);
        engine::Destroy(child);
    }
    std::vector<engine::Vector2> outline;
    // Empty references are skipped, so the outline closes over the gap; the order of Points is the
    // order of its edges.
    for (auto& point : Points)
        if (point) outline.emplace_back(point->position());
    combined = TrianglesOf(outline);
    if (combined.triangles.empty()) {
        engine::Log::Warning("Ice area: its outline of " + std::to_string(outline.size()) +
                             " points gives no triangle");
        if (spriteRenderer1) spriteRenderer1->gameObject()->SetActive(false);
        return;
    }
    engine::GameObject* ice = engine::GameObject::Create("CornerSprite", Parent.get());
    // World positions serve as the collider's local points, so Parent must have no offset,
    // rotation or scale for the obstacle to match the picture.
    ice->AddComponent<engine::PolygonCollider2D>()->SetPoints(outline);
    if (spriteRenderer1) {
        // Shows the picture again if an earlier build with an unusable outline had hidden it.
        spriteRenderer1->gameObject()->SetActive(true);
        ConvertMeshTosprite(combined, *spriteRenderer1);
    }
}

// Needs a mesh with at least one vertex, which the caller ensures by returning early when there
// are no triangles.
void ArenaIceController::ConvertMeshTosprite(const Mesh& mesh, engine::SpriteRenderer& renderer) {
    if (!renderer.sprite) return;
    // Works on a copy, because other renderers may hold the same sprite.
    auto sprite = std::make_shared<engine::Sprite>(*renderer.sprite);
    engine::Vector2 min = mesh.vertices.front(), max = min;
    for (engine::Vector2 v : mesh.vertices) {
        min = {std::fmin(min.x, v.x), std::fmin(min.y, v.y)};
        max = {std::fmax(max.x, v.x), std::fmax(max.y, v.y)};
    }
    // The lower limit keeps the divisions below finite when all vertices share an x or a y.
    engine::Vector2 span(std::fmax(max.x - min.x, 1e-4f), std::fmax(max.y - min.y, 1e-4f));
    engine::Vector3 at = renderer.transform()->position();
    sprite->vertices.clear();
    sprite->edgeLoop.clear();
    sprite->ringFirstVertex = -1;
    sprite->shadowAlpha = 0;
    // The picture's inner half spreads over the area, away from its soft rim.
    const engine::Rect& uv = renderer.sprite->uv;
    for (engine::Vector2 v : mesh.vertices) {
        engine::Vector2 n((v.x - min.x) / span.x, (v.y - min.y) / span.y);
        // Vertices become relative to the renderer by subtracting its position only. Across the
        // area, u runs from 0.25 to 0.75 of the picture and v from 0.75 down to 0.25, since v
        // falls as y rises.
        sprite->vertices.push_back({engine::Vector2(v.x - at.x, v.y - at.y),
                                    {uv.x + uv.width * (0.25f + 0.5f * n.x), uv.y + uv.height * (0.75f - 0.5f * n.y)}});
    }
    sprite->indices = mesh.triangles;
    sprite->interiorIndexCount = 0;
    renderer.sprite = sprite;
}
