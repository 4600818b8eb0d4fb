#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/SoftRaster.h"

namespace engine {

// Draws a DrawList onto an SDL_Renderer's output (window or software surface): through SDL, or on a
// software renderer with our own rasteriser. Textures are uploaded (or converted) on first use and
// again when their revision changes.
class SdlDrawBackend {
public:
    // The software renderer (SDL 2.26) leaves one-pixel cracks between triangles sharing an edge at a
    // fractional position; such renderers get their vertices on whole pixels, and batches whose large
    // textured triangles they would mis-sample get those triangles cut into smaller ones.
    //
    // With the output's pixel format, a software renderer's frames are drawn by our own rasteriser
    // (SoftRaster) into a frame in memory and copied to the output; keeping the frame, the next one is
    // drawn only where it differs (DrawFrame). Format 0 has SDL draw every frame whole.
    explicit SdlDrawBackend(SDL_Renderer* renderer, uint32_t retainedFormat = 0, bool keepFrame = true);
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
    // Bytes of texture copies held for drawing.
    size_t textureBytes() const;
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
        SDL_Texture* texture = nullptr;  // SDL draws
        std::vector<uint32_t> texels;    // we draw: 0xAARRGGBB
        uint64_t revision = 0;
        int width = 0, height = 0;
        bool opaque = false;  // every texel has full alpha
        bool ready = false;
    };
    // Converts (and, for SDL, uploads) a texture when new or changed; null when there is nothing to draw.
    const Uploaded* Upload(TextureId id);
    void DropReleased();
    // Whether a blended batch covers what is under it anyway (opaque texels, opaque colours).
    bool CoversOpaque(const DrawBatch& batch) const;
    // What is drawn for each batch (textures converted on the way).
    // With the last frame's batches, a batch made from the same source is taken over from them.
    void Submit(const DrawList& list, std::vector<SubmittedBatch>& out, std::vector<SubmittedBatch>* last);
    // SDL draws the submitted batches onto its current target.
    void Render(const std::vector<SubmittedBatch>& batches);
    // Keeps the prefix picture in step with this frame (see prefix_).
    void UpdatePrefix(uint32_t clear);
    bool EnsureFrame(int width, int height);
    // Our drawing of batches [from, to) inside the region onto a frame of the output's size.
    void RenderOwn(const std::vector<SubmittedBatch>& batches, const SDL_Rect& region, const RasterTarget& onto,
                   size_t from = 0, size_t to = SIZE_MAX);
    // A large opaque rectangle drawn stretched or tinted (a backdrop), kept drawn in a picture of the
    // output's size so later frames copy it straight (with the alpha of a fading one).
    struct Prepared {
        SDL_Texture* texture = nullptr;
        TextureId source = 0;
        uint64_t revision = 0;
        int outputWidth = 0, outputHeight = 0;
        std::vector<uint32_t> pixels;  // ours, when we draw
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        long long lastUsed = 0;
    };
    bool PreparedFits(const SubmittedBatch& batch, bool rectangle) const;
    // The prepared copy of a batch (drawn now if new), and the rectangle it covers.
    Prepared* PreparedCopy(const SubmittedBatch& batch, SDL_Rect& area);
    std::vector<Prepared> prepared_;
    // The frame we draw into (0xAARRGGBB), shown through `present`.
    struct Frame {
        std::vector<uint32_t> pixels;
        SDL_Texture* present = nullptr;
        int width = 0, height = 0;
        uint32_t clear = 0;
        bool valid = false;
        RasterTarget Target() { return {pixels.data(), width, height}; }
    };
    bool keepFrame_ = true;
    Frame kept_;
    // The frame drawn only up to its first `count` batches, while those stay unchanged frame after frame
    // (backdrops and what lies under a moving thing): a redrawn rectangle starts from a copy of it.
    struct Prefix {
        std::vector<uint32_t> pixels;
        size_t count = 0;
        bool valid = false;
        size_t candidate = 0;  // unchanged batches at the front, and for how many frames in a row
        int steady = 0;
    };
    Prefix prefix_;
    std::vector<SubmittedBatch> frame_, previous_;
    std::vector<SDL_Vertex> corners_, opaqueCorners_;
    long long lastDrawnPixels_ = 0;
    long long drawCount_ = 0;
    long long submitCount_ = 0;
    SDL_Renderer* renderer_;
    bool snap_ = false;
    bool own_ = false;         // we draw (a software renderer given the output's format)
    bool drawingOwn_ = false;  // this frame
    std::vector<Uploaded> textures_;  // by id - 1
    std::vector<Vertex> splitVertices_;  // software renderers: a batch with its large triangles cut
    std::vector<int> splitIndices_;
    std::vector<uint32_t> scratchPixels_;
};

}  // namespace engine
