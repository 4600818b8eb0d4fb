#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Textures are owned by the renderer and named by id; 0 means "no texture" (flat colour).
using TextureId = int;

// One vertex in screen pixels (origin top-left, y down), premultiplied by nothing: straight alpha.
struct Vertex {
    float x = 0, y = 0;
    Color color;
    float u = 0, v = 0;
};

// Opaque replaces what lies below: only for texels known to be fully opaque, where it is much cheaper
// than blending on the software backend.
enum class BlendMode { Alpha = 0, Additive = 1, Opaque = 2 };

// A run of triangles sharing texture, blend and clip.
struct DrawBatch {
    TextureId texture = 0;
    BlendMode blend = BlendMode::Alpha;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};

// The frame's triangles in submission order; backends draw it as it stands.
class DrawList {
public:
    void AddTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                      BlendMode blend = BlendMode::Alpha);
    // An axis-aligned quad (uv 0..1 over the texture, or a sub-rectangle).
    void AddQuad(TextureId texture, Rect screen, Color color, Rect uv = Rect(0, 0, 1, 1),
                 BlendMode blend = BlendMode::Alpha);
    void PushClip(Rect screen);  // intersected with the enclosing clip
    void PopClip();
    void Clear();
    const std::vector<DrawBatch>& batches() const { return batches_; }
    size_t TriangleCount() const;

private:
    DrawBatch& BatchFor(TextureId texture, BlendMode blend);
    std::vector<DrawBatch> batches_;
    std::vector<Rect> clipStack_;
};

// Something that draws into the frame; sources are drawn in ascending order (world, then canvases).
class DrawSource {
public:
    virtual ~DrawSource() = default;
    virtual int DrawOrder() const = 0;
    virtual void Emit(DrawList& list, int screenWidth, int screenHeight) = 0;
};

}  // namespace engine
