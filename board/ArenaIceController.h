#pragma once

#include <memory>
#include <vector>

#include "board/TriangleD.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
class SpriteRenderer;
class Transform;
}  // namespace engine

// A polygon of ice over part of the board: drawn as the triangles of its outline, with a solid collider
// along the outline that the plates meet as a static obstacle.
class ArenaIceController : public engine::Component {
public:
    static constexpr int ICE_ORDER = 18;

    // Vertices in world units and their triangles (index triples).
    struct Mesh {
        std::vector<engine::Vector2> vertices;
        std::vector<int> triangles;
        float Area() const;
    };

    std::vector<engine::Ref<engine::Transform>> Points;
    engine::Ref<engine::Transform> Parent;
    std::shared_ptr<engine::Material> material;
    engine::Ref<engine::SpriteRenderer> spriteRenderer1;

    void Start() override;
    void CreateSpriteAllPoint();
    void CreateCornerSprite(const TriangleD& triangle);
    // Reshapes the renderer's sprite to the mesh (world units; the renderer sits at the origin).
    static void ConvertMeshTosprite(const Mesh& mesh, engine::SpriteRenderer& renderer);
    static std::vector<engine::Vector3> ConvertToVector3Array(const std::vector<engine::Vector2>& points);
    static void TriangulatePolygon(Mesh& mesh, const std::vector<engine::Vector2>& points);
    // The triangles that draw the outline: the Delaunay triangles inside it, or, where those do not
    // cover it (a concave outline whose edges they cross), the outline's own ear clipping.
    static Mesh TrianglesOf(const std::vector<engine::Vector2>& outline);
    static engine::Vector2 GetTriangleCenter(const TriangleD& t);
    static bool IsPointInTriangle(engine::Vector2 p, engine::Vector2 p0, engine::Vector2 p1, engine::Vector2 p2);

    const Mesh& CombinedMesh() const { return combined; }

private:
    Mesh combined;
};
