#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// A batch as the software backend draws it: converted vertices, the blend it settled on, the clip, and
// whether its triangles were cut smaller (for SDL) or it is copied from a prepared picture.
struct SubmittedBatch {
    // Consecutive triangles and every pixel they can touch (clipped); each drawn apart from the others.
    struct Run {
        int first = 0, last = 0;  // triangles
        SDL_Rect bounds{};
    };

    int texture = 0;
    uint64_t revision = 0;
    int blend = 0;
    bool clipped = false;
    SDL_Rect clip{};
    bool split = false;     // long triangles were cut for SDL's software rasteriser
    bool prepared = false;  // drawn as a straight copy of a prepared texture
    SDL_Texture* sdlTexture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Run> runs;
    SDL_Rect bounds{};  // of all runs
    // What it was made from, so the next frame's same batch is taken over as it stands (`unchanged`).
    std::vector<Vertex> sourceVertices;
    std::vector<int> sourceIndices;
    BlendMode sourceBlend = BlendMode::Alpha;
    Rect sourceClip;
    int outputWidth = 0, outputHeight = 0;
    bool unchanged = false;  // the same as the last frame's batch at this place

    // A run for each triangle.
    void FindRuns(int outputWidth, int outputHeight);
    // Whether SDL 2.26's software path may take triangles first and first + 1 for one rectangle (see
    // FrameDamage.cpp), and whether they really are one: two triangles tiling a screen-aligned rectangle.
    bool TakenForRectangle(int first) const;
    bool FormsRectangle(int first) const;
    // Texture, revision, blend, clip and the way it is drawn.
    bool SameState(const SubmittedBatch& other) const;
    bool SameTriangles(const SubmittedBatch& other) const;
};

// Where one frame's pixels can differ from the previous frame's, as a few rectangles: our rasteriser
// draws exactly the same pixels inside a clip as without, so redrawing inside them gives the full
// frame's pixels there.
class FrameDamage {
public:
    static constexpr int MAX_RECTANGLES = 8;
    // An empty list: nothing changed. Rectangles are inside the output.
    static std::vector<SDL_Rect> Between(const std::vector<SubmittedBatch>& before,
                                         const std::vector<SubmittedBatch>& now, int outputWidth, int outputHeight);
    // Adds a rectangle to a set, joining overlapping or nearby ones and, past MAX_RECTANGLES, the pair
    // that grows least.
    static void Add(std::vector<SDL_Rect>& set, SDL_Rect rect);
    static long long Area(const std::vector<SDL_Rect>& rects);
};

}  // namespace engine
