#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"

namespace engine {

// Draws a DrawList through an SDL_Renderer (window or software surface). Textures are uploaded
// on first use and again when their revision changes.
class SdlDrawBackend {
public:
    // The software renderer (SDL 2.26) leaves one-pixel cracks between triangles sharing an edge at a
    // fractional position; such renderers get their vertices on whole pixels, and batches whose large
    // textured triangles they would mis-sample get those triangles cut into smaller ones.
    //
    // With the output's pixel format, a software renderer keeps each frame drawn in a texture of that
    // format and draws the next one only where it differs (DrawFrame); 0 draws every frame whole.
    explicit SdlDrawBackend(SDL_Renderer* renderer, uint32_t retainedFormat = 0);
    ~SdlDrawBackend();
    SdlDrawBackend(const SdlDrawBackend&) = delete;
    SdlDrawBackend& operator=(const SdlDrawBackend&) = delete;

    void Clear(Color color);
    // Draws over what the output holds.
    void Draw(const DrawList& list);
    // A whole frame: cleared to the colour, then the list.
    void DrawFrame(const DrawList& list, Color clear);
    // Pixels the last DrawFrame drew (the rest was kept from the frame before).
    long long lastDrawnPixels() const { return lastDrawnPixels_; }
    // Uploads (if needed) and returns the SDL texture for an id; null for id 0 or an empty texture.
    SDL_Texture* TextureFor(TextureId id);
    // Converts one batch's vertices the way Draw does (for the benchmark's straight submission).
    void ConvertVertices(const DrawBatch& batch, std::vector<SDL_Vertex>& out) const;
    void ConvertVertices(const std::vector<Vertex>& vertices, std::vector<SDL_Vertex>& out) const;
    bool snapsToPixels() const { return snap_; }
    // The SDL_BlendMode for a blend (as an int: SDL's enum cannot be declared ahead).
    static int SdlBlend(BlendMode blend);
    void DropTextures();

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        uint64_t revision = 0;
        int width = 0, height = 0;
        bool opaque = false;  // every texel has full alpha
    };
    // Whether a blended batch covers what is under it anyway (opaque texels, opaque colours).
    bool CoversOpaque(const DrawBatch& batch) const;
    // What SDL is handed for each batch (textures uploaded on the way).
    // With the last frame's batches, a batch made from the same source is taken over from them.
    void Submit(const DrawList& list, std::vector<SubmittedBatch>& out, std::vector<SubmittedBatch>* last);
    // Draws submitted batches onto the current target: everything, or only inside the region (the
    // runs that reach it).
    // Batches [from, to).
    void Render(const std::vector<SubmittedBatch>& batches, const SDL_Rect* region, size_t from = 0,
                size_t to = SIZE_MAX);
    // Keeps the prefix picture in step with this frame (see prefix_).
    void UpdatePrefix(Color clear);
    bool EnsureRetained(int width, int height);
    // A copied run cut by the region: drawn whole on a scratch copy of the kept frame, where SDL copies
    // it unclipped, and the part inside the region taken back.
    void DrawApart(const SubmittedBatch& batch, const SubmittedBatch::Run& run, const SDL_Rect& region);
    void Flush(const SubmittedBatch& batch, const SDL_Rect* clip, const std::vector<int>& indices);
    // A large opaque rectangle drawn stretched or tinted (a backdrop), kept drawn in a texture of the
    // output's size so later frames copy it straight (with the alpha of a fading one).
    struct Prepared {
        SDL_Texture* texture = nullptr;
        TextureId source = 0;
        uint64_t revision = 0;
        int outputWidth = 0, outputHeight = 0;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        long long lastUsed = 0;
    };
    bool PreparedFits(const SubmittedBatch& batch, bool rectangle) const;
    // The prepared copy of a batch (drawn now if new), and the rectangle it covers.
    SDL_Texture* PreparedTexture(const SubmittedBatch& batch, SDL_Rect& area);
    std::vector<Prepared> prepared_;
    // The last frame, kept drawn.
    struct Retained {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        Color clear;
        bool valid = false;
    };
    uint32_t retainedFormat_ = 0;
    Retained retained_;
    SDL_Texture* scratch_ = nullptr;  // the kept frame's size
    // The frame drawn only up to its first `count` batches, while those stay unchanged frame after frame
    // (backdrops and what lies under a moving thing): a redrawn rectangle starts from a copy of it.
    struct Prefix {
        SDL_Texture* texture = nullptr;
        size_t count = 0;
        bool valid = false;
        size_t candidate = 0;  // unchanged batches at the front, and for how many frames in a row
        int steady = 0;
    };
    Prefix prefix_;
    std::vector<SubmittedBatch> frame_, previous_;
    std::vector<int> culled_;
    std::vector<SDL_Vertex> corners_, opaqueCorners_;
    long long lastDrawnPixels_ = 0;
    long long drawCount_ = 0;
    SDL_Renderer* renderer_;
    bool snap_ = false;
    std::vector<Uploaded> textures_;  // by id - 1
    std::vector<Vertex> splitVertices_;  // software renderers: a batch with its large triangles cut
    std::vector<int> splitIndices_;
    std::vector<uint32_t> scratchPixels_;
};

}  // namespace engine
