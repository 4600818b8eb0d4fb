#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/render/DrawList.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SdlDrawBackend.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/Texture.h"
#include "support/DifferingPixels.h"

namespace {

using engine::Color;
using engine::Vertex;

constexpr int W = 192, H = 128;

class DrawBackendTest : public EngineTest {};

// A tilted quad over most of the surface (not a screen-aligned rectangle, so drawn as triangles).
void AddTilted(engine::DrawList& list, engine::TextureId texture, Color color, float shift) {
    Vertex v[4];
    const float xs[4] = {8 + shift, 88, 80 - shift, 4}, ys[4] = {4, 10 + shift, 60, 54 - shift};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) v[i] = {xs[i], ys[i], color, us[i], vs[i]};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles(texture, v, 4, indices, 6);
}

std::vector<uint32_t> Pattern(uint32_t alpha, int side = 16) {
    std::vector<uint32_t> rgba(static_cast<size_t>(side * side));
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = (static_cast<uint32_t>(i * 2654435761u) & 0xffffff00u) | alpha;
    return rgba;
}

// What `draw` puts on a fresh software surface of W x H, as 0xRRGGBBAA (like PixelAt); the backend it
// is handed has SDL draw (no output format given).
template <class Draw>
std::vector<uint32_t> OnSoftwareSurface(Draw draw) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<uint32_t> pixels;
    {
        engine::SdlDrawBackend backend(renderer);
        draw(renderer, backend);
        SDL_RenderPresent(renderer);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
                pixels.push_back((row[x] << 8) | 0xffu);
            }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return pixels;
}

// The same list through SDL, one SDL call a triangle (then SDL cannot pair triangles into anything).
std::vector<uint32_t> OneByOne(const engine::DrawList& list, Color clear) {
    return OnSoftwareSurface([&](SDL_Renderer* renderer, engine::SdlDrawBackend& uploads) {
        auto byte = [](float f) { return static_cast<Uint8>(f * 255.0f + 0.5f); };
        SDL_SetRenderDrawColor(renderer, byte(clear.r), byte(clear.g), byte(clear.b), 255);
        SDL_RenderClear(renderer);
        for (const engine::DrawBatch& b : list.batches()) {
            SDL_Texture* texture = b.texture ? uploads.TextureFor(b.texture) : nullptr;
            if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            std::vector<SDL_Vertex> vertices;
            uploads.ConvertVertices(b, vertices);
            for (size_t t = 0; t + 2 < b.indices.size(); t += 3)
                SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), &b.indices[t], 3);
        }
    });
}

// The same list drawn by the rasteriser alone with every batch blended, as the reference picture
// (0xRRGGBBAA like PixelAt).
std::vector<uint32_t> Blended(const engine::DrawList& list, Color clear) {
    auto byte = [](float f) { return static_cast<uint32_t>(f * 255.0f + 0.5f); };
    std::vector<uint32_t> frame(static_cast<size_t>(W * H),
                                0xff000000u | byte(clear.r) << 16 | byte(clear.g) << 8 | byte(clear.b));
    for (const engine::DrawBatch& b : list.batches()) {
        std::vector<uint32_t> texels;
        engine::RasterImage image;
        if (const engine::TextureData* data = b.texture ? engine::Textures::Get(b.texture) : nullptr) {
            for (uint32_t p : data->pixels) texels.push_back((p >> 8) | (p << 24));
            image = {texels.data(), data->width, data->height};
        }
        std::vector<SDL_Vertex> vertices;
        for (const Vertex& v : b.vertices)
            vertices.push_back({{std::nearbyint(v.x), std::nearbyint(v.y)},
                                {static_cast<Uint8>(byte(v.color.r)), static_cast<Uint8>(byte(v.color.g)),
                                 static_cast<Uint8>(byte(v.color.b)), static_cast<Uint8>(byte(v.color.a))},
                                {v.u, v.v}});
        engine::SoftRaster::Triangles({frame.data(), W, H}, {0, 0, W, H}, vertices.data(), b.indices.data(),
                                      b.indices.size(), b.texture ? &image : nullptr, SDL_BLENDMODE_BLEND);
    }
    for (uint32_t& p : frame) p = (p << 8) | 0xffu;
    return frame;
}

int Differences(engine::OffscreenTarget& target, const std::vector<uint32_t>& reference) {
    int differences = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) differences += target.PixelAt(x, y) != reference[static_cast<size_t>(y * W + x)];
    return differences;
}

// Blended batches of opaque texels and colours are copied straight on the software path (much
// cheaper); the picture must be the very one blending gives, and translucent ones still blend.
TEST_F(DrawBackendTest, OpaqueBatchesLookTheSameCopiedStraightAsBlended) {
    engine::TextureId opaque = engine::Textures::Create("test/opaque", 16, 16, Pattern(0xffu));
    engine::TextureId seeThrough = engine::Textures::Create("test/see-through", 16, 16, Pattern(0x80u));
    const Color clear(0.2f, 0.4f, 0.6f);
    struct Case {
        const char* what;
        engine::TextureId texture;
        Color color;
    };
    const Case cases[] = {
        {"opaque texels, tinted", opaque, Color(0.9f, 0.6f, 0.3f, 1)},
        {"opaque colour, no texture", 0, Color(0.7f, 0.2f, 0.5f, 1)},
        {"opaque texels, translucent colour", opaque, Color(1, 1, 1, 0.5f)},
        {"translucent texels", seeThrough, Color(1, 1, 1, 1)},
    };
    engine::OffscreenTarget target(W, H);
    for (const Case& c : cases) {
        engine::DrawList list;
        AddTilted(list, seeThrough, Color(1, 1, 1, 1), 0);  // something to cover
        AddTilted(list, c.texture, c.color, 6);
        target.Draw(list, clear);
        EXPECT_EQ(Differences(target, Blended(list, clear)), 0) << c.what;
    }
    // Texels that turn translucent blend again.
    engine::Textures::Update(opaque, Pattern(0x40u));
    engine::DrawList list;
    AddTilted(list, seeThrough, Color(1, 1, 1, 1), 0);
    AddTilted(list, opaque, Color(1, 1, 1, 1), 6);
    target.Draw(list, clear);
    EXPECT_EQ(Differences(target, Blended(list, clear)), 0) << "after an update to translucent texels";
}

// A screen-aligned rectangle, uv over the whole texture, shaded from the top colour to the bottom one
// (one colour: SDL copies it as a rectangle; two: it draws two triangles).
void AddRectangle(engine::DrawList& list, engine::TextureId texture, Color top, Color bottom, engine::Rect r) {
    Vertex v[4] = {{r.xMax(), r.yMax(), bottom, 1, 1}, {r.xMax(), r.yMin(), top, 1, 0}, {r.xMin(), r.yMin(), top, 0, 0},
                   {r.xMin(), r.yMax(), bottom, 0, 1}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles(texture, v, 4, indices, 6);
}

// A stretched, tinted opaque backdrop is drawn once and copied on later frames; every frame must
// still be the picture SDL draws, including after the image or the tint changes.
TEST_F(DrawBackendTest, StretchedOpaqueBackdropsCopiedOnLaterFramesLookTheSame) {
    engine::TextureId backdrop = engine::Textures::Create("test/backdrop", 8, 8, Pattern(0xffu, 8));
    engine::TextureId seeThrough = engine::Textures::Create("test/see-through", 16, 16, Pattern(0x80u));
    const Color clear(0.2f, 0.4f, 0.6f);
    struct Case {
        const char* what;
        engine::Rect screen;
        Color top, bottom;
    };
    const Color warm(0.9f, 0.7f, 0.5f, 1), cool(0.3f, 0.8f, 0.6f, 1), white(1, 1, 1, 1);
    const Case cases[] = {
        {"the whole output, shaded", engine::Rect(0, 0, W, H), warm, cool},
        {"the whole output, tinted", engine::Rect(0, 0, W, H), warm, warm},
        {"part of the output", engine::Rect(10, 6, 60, 40), white, white},
        {"part of the output, shaded", engine::Rect(10, 6, 60, 40), cool, warm},
        {"partly outside", engine::Rect(-10, -6, 80, 50), warm, cool},
    };
    engine::OffscreenTarget target(W, H);
    auto frame = [&](const Case& c) {
        engine::DrawList list;
        AddTilted(list, seeThrough, Color(1, 1, 1, 1), 0);
        AddRectangle(list, backdrop, c.top, c.bottom, c.screen);
        AddTilted(list, seeThrough, Color(1, 1, 1, 1), 6);
        target.Draw(list, clear);
        return Differences(target, Blended(list, clear));
    };
    for (const Case& c : cases)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(c), 0) << c.what << ", frame " << i;
    std::vector<uint32_t> other = Pattern(0xffu, 8);
    for (uint32_t& p : other) p ^= 0x5a5a5a00u;
    engine::Textures::Update(backdrop, other);
    EXPECT_EQ(frame(cases[0]), 0) << "after the image changed";
}

// The list drawn as a frame by a backend that has SDL draw, as the window does where it cannot draw
// itself.
std::vector<uint32_t> DrawnBySdl(const engine::DrawList& list, Color clear) {
    return OnSoftwareSurface([&](SDL_Renderer*, engine::SdlDrawBackend& sdl) { sdl.DrawFrame(list, clear); });
}

// SDL's software path takes two consecutive triangles for a rectangle from two of their corners, and
// fills a textured rectangle under a texel wide with the plain colour: such pairs must be drawn as the
// triangles they are (light lines across banded shapes and white dashes along plate edges otherwise),
// by our rasteriser and by SDL where it draws.
TEST_F(DrawBackendTest, PairsSdlWouldTakeForRectanglesAreDrawnAsTheirTriangles) {
    std::vector<uint32_t> red(16 * 16, 0xd02020ffu);
    engine::TextureId plate = engine::Textures::Create("test/red", 16, 16, red);
    const Color clear(0.1f, 0.1f, 0.3f);
    struct Case {
        const char* what;
        engine::TextureId texture;
        std::vector<Vertex> vertices;
    };
    const Color white(1, 1, 1, 1);
    const Case cases[] = {
        // A wedge and a sliver sharing an edge: SDL's two-corner test passes, it is no rectangle.
        {"a pair that is no rectangle", 0,
         {{40, 40, white, 0, 0}, {80, 60, white, 0, 0}, {40, 80, white, 0, 0}, {20, 40, white, 0, 0}}},
        // A rectangle of the texture a tenth of a texel tall.
        {"a rectangle under a texel of its texture", plate,
         {{20, 50, white, 0.2f, 0.5f}, {120, 50, white, 0.8f, 0.5f}, {120, 56, white, 0.8f, 0.506f},
          {20, 56, white, 0.2f, 0.506f}}},
    };
    for (const Case& c : cases) {
        engine::DrawList list;
        const int pair[6] = {0, 1, 2, 0, 2, 3};
        list.AddTriangles(c.texture, c.vertices.data(), 4, pair, 6);
        engine::OffscreenTarget target(W, H);
        target.Draw(list, clear);
        const std::vector<uint32_t> reference = OneByOne(list, clear);
        EXPECT_EQ(Differences(target, reference), 0) << c.what;
        EXPECT_TRUE(DrawnBySdl(list, clear) == reference) << c.what << ", drawn by SDL";
    }
}

// The largest difference of any channel between the target and the reference, in 1/255 steps.
int LargestDifference(engine::OffscreenTarget& target, const std::vector<uint32_t>& reference) {
    int largest = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint32_t a = target.PixelAt(x, y), b = reference[static_cast<size_t>(y * W + x)];
            for (int shift : {8, 16, 24})
                largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xffu) - static_cast<int>((b >> shift) & 0xffu)));
        }
    return largest;
}

// A shaded backdrop fading in or out (one alpha at every corner) is copied from its opaque picture
// with that alpha: every frame of the fade must look like SDL's blend of it, to rounding.
TEST_F(DrawBackendTest, AFadingBackdropLooksLikeItsBlendAtEveryAlpha) {
    engine::TextureId backdrop = engine::Textures::Create("test/backdrop", 8, 8, Pattern(0xffu, 8));
    engine::TextureId seeThrough = engine::Textures::Create("test/see-through", 16, 16, Pattern(0x80u));
    const Color clear(0.2f, 0.4f, 0.6f);
    engine::OffscreenTarget target(W, H);
    for (float alpha : {0.9f, 0.6f, 0.25f, 1.0f}) {
        engine::DrawList list;
        AddTilted(list, seeThrough, Color(1, 1, 1, 1), 0);
        AddRectangle(list, backdrop, Color(0.9f, 0.7f, 0.5f, alpha), Color(0.3f, 0.8f, 0.6f, alpha),
                     engine::Rect(0, 0, W, H));
        target.Draw(list, clear);
        EXPECT_LE(LargestDifference(target, Blended(list, clear)), 2) << "alpha " << alpha;
    }
}

// A small screen-aligned square of a texture (SDL copies it stretched).
void AddSquare(engine::DrawList& list, engine::TextureId texture, float x, float y, float side, Color color = Color(1, 1, 1, 1)) {
    AddRectangle(list, texture, color, color, engine::Rect(x, y, side, side));
}

// A kept frame is redrawn only where the new frame differs; each frame must still be exactly the
// whole frame's picture: things that move over stretched copies, shaded backdrops, clipped panels,
// translucent layers, batches that grow and shrink, images that change and a new clear colour.
TEST_F(DrawBackendTest, KeptFramesRedrawnWhereTheyChangeLookLikeWholeFrames) {
    engine::TextureId backdrop = engine::Textures::Create("test/backdrop", 8, 8, Pattern(0xffu, 8));
    engine::TextureId seeThrough = engine::Textures::Create("test/see-through", 16, 16, Pattern(0x80u));
    engine::TextureId icon = engine::Textures::Create("test/icon", 16, 16, Pattern(0xc0u));
    engine::OffscreenTarget kept(W, H);
    engine::OffscreenTarget whole(W, H, false);
    Color clear(0.2f, 0.4f, 0.6f);
    // Frames 0-9 slide squares over the stretched images and change a clipped panel; 8 darkens one
    // corner of another stretched image; 12 changes the
    // image alone; 14-16 show and hide a translucent square; 18 changes the clear colour; from 20 the
    // large tilted layer moves (most of the output: drawn whole).
    auto frame = [&](int i) {
        const int moving = std::min(i, 10);
        engine::DrawList list;
        AddRectangle(list, backdrop, Color(0.9f, 0.7f, 0.5f, 1), Color(0.3f, 0.8f, 0.6f, 1), engine::Rect(0, 0, W, H));
        AddRectangle(list, icon, Color(1, 1, 1, 1), Color(1, 1, 1, 1), engine::Rect(20, 10, 50, 37));
        AddTilted(list, seeThrough, Color(1, 1, 1, 0.7f), i < 20 ? 0.0f : static_cast<float>(i % 5));
        AddSquare(list, seeThrough, 14.0f + static_cast<float>(moving) * 3.5f, 20.0f + static_cast<float>(moving % 3), 9);
        // A large stretched translucent image (drawn apart where a rectangle cuts it) and a square
        // sliding over its edge.
        AddRectangle(list, seeThrough, Color(1, 1, 1, 0.6f), Color(1, 1, 1, 0.6f), engine::Rect(96, 8, 90, 70));
        AddSquare(list, icon, 90.0f + static_cast<float>(moving) * 2.5f, 70, 8);
        list.PushClip(engine::Rect(50, 30, 30, 20));
        for (int k = 0; k < 1 + moving % 4; ++k) AddSquare(list, icon, 45.0f + static_cast<float>(k * 8), 28, 7);
        list.PopClip();
        if (i == 15) AddSquare(list, 0, 70, 50, 6, Color(1, 0, 0, 0.5f));
        // A stretched image one corner of which darkens on frame 8: only its second triangle changes,
        // yet SDL no longer copies the pair as one rectangle, so the first one looks different too.
        Vertex corners[4] = {{34, 60, Color(1, 1, 1, 1), 1, 1}, {34, 48, Color(1, 1, 1, 1), 1, 0},
                             {4, 48, Color(1, 1, 1, 1), 0, 0}, {4, 60, Color(1, 1, 1, 1), 0, 1}};
        if (i == 8) corners[3].color = Color(0.5f, 0.5f, 0.5f, 1);
        const int pair[6] = {0, 1, 2, 0, 2, 3};
        list.AddTriangles(icon, corners, 4, pair, 6);
        return list;
    };
    for (int i = 0; i < 24; ++i) {
        if (i == 12) engine::Textures::Update(icon, Pattern(0x40u));
        if (i == 18) clear = Color(0.5f, 0.1f, 0.1f);
        engine::DrawList list = frame(i);
        kept.Draw(list, clear);
        whole.Draw(list, clear);
        EXPECT_EQ(DifferingPixels(kept, whole), 0) << "frame " << i;
        if (i > 0 && i < 18) {
            EXPECT_LT(kept.backend().lastDrawnPixels(), W * H) << "frame " << i << " is drawn in part";
        }
    }
}

// Only what changed is drawn again: a frame like the last draws nothing, a small thing that moves
// redraws a small part of the output.
TEST_F(DrawBackendTest, KeptFramesDrawOnlyWhatChanged) {
    engine::TextureId seeThrough = engine::Textures::Create("test/see-through", 16, 16, Pattern(0x80u));
    engine::OffscreenTarget kept(W, H);
    auto frame = [&](float x) {
        engine::DrawList list;
        AddTilted(list, seeThrough, Color(1, 1, 1, 1), 0);
        AddSquare(list, 0, x, 40, 6, Color(0, 1, 0, 1));
        return list;
    };
    const Color clear(0.2f, 0.4f, 0.6f);
    kept.Draw(frame(10), clear);
    EXPECT_EQ(kept.backend().lastDrawnPixels(), W * H) << "the first frame is drawn whole";
    kept.Draw(frame(10), clear);
    EXPECT_EQ(kept.backend().lastDrawnPixels(), 0) << "the same frame again";
    kept.Draw(frame(14), clear);
    EXPECT_GT(kept.backend().lastDrawnPixels(), 0);
    EXPECT_LT(kept.backend().lastDrawnPixels(), W * H / 8) << "a small square moved";
}

}  // namespace

// A texture the game releases (a font's or a sprite's cache letting an image go) does not stay held
// by the backend for ever.
TEST_F(DrawBackendTest, AReleasedTextureIsLetGo) {
    engine::TextureId image = engine::Textures::Create("test/released", 64, 64, Pattern(0xffu, 64));
    engine::OffscreenTarget target(W, H);
    engine::DrawList list;
    AddTilted(list, image, Color(1, 1, 1, 1), 0);
    target.Draw(list, Color::black());
    EXPECT_GE(target.backend().textureBytes(), 64u * 64u * 4u);
    engine::Textures::Release(image);
    for (int i = 0; i < 240; ++i) target.Draw(engine::DrawList(), Color::black());
    EXPECT_EQ(target.backend().textureBytes(), 0u);
}
