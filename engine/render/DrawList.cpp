/*
 * Collects screen-space triangles into batches that share texture, blend and clip, in the order
 * they were added. AddQuad goes through AddTriangles, which checks the mesh and appends it to the
 * batch BatchFor picks. The clip on top of the stack when triangles are added is stored in their
 * batch, so PushClip and PopClip must surround the calls they affect.
 */
#include "engine/render/DrawList.h"

#include "engine/core/Log.h"

namespace engine {

DrawBatch& DrawList::BatchFor(TextureId texture, BlendMode blend) {
    bool clipped = !clipStack_.empty();
    Rect clip = clipped ? clipStack_.back() : Rect();
    // Only the last batch may be extended: joining an earlier one would draw these triangles
    // beneath what was added since.
    if (!batches_.empty()) {
        DrawBatch& last = batches_.back();
        if (last.texture == texture && last.blend == blend && last.clipped == clipped && (!clipped || last.clip == clip))
            return last;
    }
    DrawBatch& b = batches_.emplace_back();
    b.texture = texture;
    b.blend = blend;
    b.clipped = clipped;
    b.clip = clip;
    return b;
}

void DrawList::AddTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount, BlendMode blend) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    // Backends read the vertices the indices name without looking: a mesh naming others draws nothing.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) {
            static bool logged = false;
            if (!logged) Log::Error("Render: a mesh names a vertex it does not have; it is not drawn");
            logged = true;
            return;
        }
    // Leftover indices that form no triangle are dropped, so 8 become 6.
    indexCount -= indexCount % 3;
    if (indexCount == 0) return;
    DrawBatch& b = BatchFor(texture, blend);
    int base = static_cast<int>(b.vertices.size());
    b.vertices.insert(b.vertices.end(), vertices, vertices + vertexCount);
    b.indices.reserve(b.indices.size() + static_cast<size_t>(indexCount));
    // Indices are shifted past the vertices already there: a second quad's 0, 1, 2 become 4, 5, 6.
    for (int i = 0; i < indexCount; ++i) b.indices.push_back(base + indices[i]);
}

void DrawList::AddQuad(TextureId texture, Rect s, Color color, Rect uv, BlendMode blend) {
    Vertex v[4] = {{s.x, s.y, color, uv.x, uv.y},
                   {s.x + s.width, s.y, color, uv.x + uv.width, uv.y},
                   {s.x + s.width, s.y + s.height, color, uv.x + uv.width, uv.y + uv.height},
                   {s.x, s.y + s.height, color, uv.x, uv.y + uv.height}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(texture, v, 4, idx, 6, blend);
}

void DrawList::PushClip(Rect r) {
    if (!clipStack_.empty()) {
        const Rect& o = clipStack_.back();
        float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        float x1 = std::min(r.xMax(), o.xMax()), y1 = std::min(r.yMax(), o.yMax());
        // Clips that do not meet leave a zero-sized rectangle, which is still pushed so that each
        // PopClip matches its push.
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    clipStack_.push_back(r);
}

void DrawList::PopClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

void DrawList::Clear() {
    batches_.clear();
    clipStack_.clear();
}

size_t DrawList::TriangleCount() const {
    size_t n = 0;
    for (auto& b : batches_) n += b.indices.size() / 3;
    return n;
}

}  // namespace engine
