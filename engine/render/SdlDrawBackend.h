#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

// Draws a DrawList through an SDL_Renderer (window or software surface). Textures are uploaded
// on first use and again when their revision changes.
class SdlDrawBackend {
public:
    // The software renderer (SDL 2.26) leaves one-pixel cracks between triangles sharing an edge at a
    // fractional position; such renderers get their vertices on whole pixels, and batches whose large
    // textured triangles they would mis-sample get those triangles cut into smaller ones.
    explicit SdlDrawBackend(SDL_Renderer* renderer);
    ~SdlDrawBackend();
    SdlDrawBackend(const SdlDrawBackend&) = delete;
    SdlDrawBackend& operator=(const SdlDrawBackend&) = delete;

    void Clear(Color color);
    void Draw(const DrawList& list);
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
    // A large opaque rectangle drawn stretched or tinted (a backdrop), kept drawn in a texture of the
    // output's size so later frames copy it straight.
    struct Prepared {
        SDL_Texture* texture = nullptr;
        TextureId source = 0;
        uint64_t revision = 0;
        int outputWidth = 0, outputHeight = 0;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        long long lastUsed = 0;
    };
    bool DrawPrepared(const DrawBatch& batch, SDL_Texture* texture);
    std::vector<Prepared> prepared_;
    long long drawCount_ = 0;
    SDL_Renderer* renderer_;
    bool snap_ = false;
    std::vector<Uploaded> textures_;  // by id - 1
    std::vector<SDL_Vertex> scratch_;
    std::vector<Vertex> splitVertices_;  // software renderers: a batch with its large triangles cut
    std::vector<int> splitIndices_;
    std::vector<uint32_t> scratchPixels_;
};

}  // namespace engine
