/*
 * Triangle filling is tested by drawing into small in-memory frames and counting wrong pixels.
 * Each test prepares vertices and indices, calls SoftRaster::Triangles on a Frame, and then
 * compares the pixels with a rule, with another drawing or with SDL's own software renderer.
 * Together they hold the rasteriser to covering shared edges once, respecting the clip, taking the
 * nearest texel, blending to within rounding and ignoring triangles without usable positions.
 */
#include "engine/render/SoftRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

namespace {

using engine::RasterImage;
using engine::RasterTarget;
using engine::SoftRaster;

constexpr int W = 96, H = 80;
constexpr uint32_t WHITE = 0xffffffffu;

// A white ARGB image stored row by row. Target points into the vector, so the frame must outlive
// the drawing and its pixels must not be resized meanwhile.
struct Frame {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(static_cast<size_t>(W * H), WHITE);
    RasterTarget Target() { return {pixels.data(), W, H}; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * W + x)]; }
};

SDL_Vertex At(float x, float y, SDL_Color color = {0, 0, 0, 128}, float u = 0, float v = 0) {
    return {{x, y}, color, {u, v}};
}

int Red(uint32_t argb) { return static_cast<int>((argb >> 16) & 0xffu); }

// A convex outline cut into a fan around a point inside it, at fractional and whole-pixel positions
// and in both windings, drawn half-transparent black over white: each pixel is covered once or not at
// all (twice would be a quarter grey), and no pixel whose centre is well inside is left out.
TEST(SoftRasterTest, ACutShapeCoversEachPixelOnce) {
    struct Case {
        const char* what;
        float centreX, centreY, radius;
        int slices;
        bool reversed;
    };
    const Case cases[] = {
        {"fractional positions", 47.3f, 39.6f, 31.7f, 23, false},
        {"fractional, other winding", 47.3f, 39.6f, 31.7f, 23, true},
        {"whole pixels", 48, 40, 32, 16, false},
        {"thin slices", 45.5f, 38.25f, 36.1f, 97, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Vertex 0 is the hub and the rim follows as 1 to slices, so every slice shares an edge
        // with both its neighbours.
        std::vector<SDL_Vertex> vertices{At(c.centreX, c.centreY)};
        for (int i = 0; i < c.slices; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(c.slices);
            float x = c.centreX + c.radius * std::cos(a), y = c.centreY + c.radius * std::sin(a);
            // Only the whole-pixel case has radius 32; rounding its rim puts all of its vertices
            // on pixel corners, while pixel centres lie at halves.
            if (c.radius == 32) {
                x = std::nearbyint(x);
                y = std::nearbyint(y);
            }
            vertices.push_back(At(x, y));
        }
        std::vector<int> indices;
        for (int i = 0; i < c.slices; ++i) {
            // The modulo closes the fan: with 23 slices the last one uses rim vertices 23 and 1.
            const int a = 1 + i, b = 1 + (i + 1) % c.slices;
            indices.insert(indices.end(), c.reversed ? std::initializer_list<int>{0, b, a} : std::initializer_list<int>{0, a, b});
        }
        Frame frame;
        SoftRaster::Triangles(frame.Target(), {0, 0, W, H}, vertices.data(), indices.data(), indices.size(), nullptr,
                              SDL_BLENDMODE_BLEND);
        int twice = 0, missed = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int red = Red(frame.At(x, y));
                // One coat of alpha 128 over white leaves about 127 and a second about 63, so a
                // red below 100 means the pixel was covered twice.
                twice += red < 100;
                const float dx = static_cast<float>(x) + 0.5f - c.centreX, dy = static_cast<float>(y) + 0.5f - c.centreY;
                // Straight chords cut inside the circle, by about 2% of the radius with 16 slices,
                // so the check keeps to centres within 90% of it, which are sure to be inside the
                // polygon.
                missed += std::sqrt(dx * dx + dy * dy) < c.radius * 0.9f && red == 255;
            }
        EXPECT_EQ(twice, 0);
        EXPECT_EQ(missed, 0);
    }
}

// Drawing inside a clip gives exactly the pixels drawing everything gives there, and nothing outside
// it: triangles of every kind (flat, shaded, textured, tinted; each blend) scattered over the frame.
TEST(SoftRasterTest, DrawingInsideAClipIsTheWholeDrawingThere) {
    std::vector<uint32_t> texels(8 * 8);
    // The multiplication scatters the bits so that neighbouring texels differ, and the OR keeps
    // alpha at 0x60 or more so no texel is invisible.
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint32_t>(i * 2654435761u) | 0x60000000u;
    const RasterImage image{texels.data(), 8, 8};
    // A fixed seed gives the same triangles on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Positions run 20 pixels past the frame and texture coordinates past 0 to 1, so triangles cut
    // by the frame's edges and samples beyond the image are included.
    std::uniform_real_distribution<float> x(-20, W + 20), y(-20, H + 20), uv(-0.2f, 1.2f);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<SDL_Vertex> vertices;
    for (int i = 0; i < 60 * 3; ++i)
        vertices.push_back({{x(random), y(random)},
                            {static_cast<Uint8>(byte(random)), static_cast<Uint8>(byte(random)),
                             static_cast<Uint8>(byte(random)), static_cast<Uint8>(byte(random))},
                            {uv(random), uv(random)}});
    std::vector<int> indices(vertices.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
    auto draw = [&](Frame& frame, const SDL_Rect& clip) {
        for (size_t t = 0; t < indices.size(); t += 3) {
            // t steps by 3, so t % 9 cycles through none, add and blend while t % 2 turns the
            // texture on for every second triangle; after six triangles every pairing has
            // occurred.
            const int blend = t % 9 == 0 ? SDL_BLENDMODE_NONE : (t % 9 == 3 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            SoftRaster::Triangles(frame.Target(), clip, vertices.data(), &indices[t], 3, t % 2 ? &image : nullptr, blend);
        }
    };
    Frame whole;
    draw(whole, {0, 0, W, H});
    // A block inside the frame, a single column, and a clip reaching past the frame, of which only
    // 46 by 40 pixels lie on it.
    for (const SDL_Rect clip : {SDL_Rect{10, 7, 31, 23}, SDL_Rect{0, 0, 1, H}, SDL_Rect{50, 40, 100, 100}}) {
        Frame part;
        draw(part, clip);
        int differing = 0, outside = 0;
        for (int py = 0; py < H; ++py)
            for (int px = 0; px < W; ++px) {
                const bool in = px >= clip.x && px < clip.x + clip.w && py >= clip.y && py < clip.y + clip.h;
                if (in) differing += part.At(px, py) != whole.At(px, py);
                else outside += part.At(px, py) != WHITE;
            }
        EXPECT_EQ(differing, 0) << "clip at " << clip.x << "," << clip.y;
        EXPECT_EQ(outside, 0) << "clip at " << clip.x << "," << clip.y;
    }
}

// A texture mapped onto a screen-aligned rectangle shows each texel where it falls: straight at its
// own size, as 2x2 blocks at twice its size, mirrored when its coordinates run backwards.
TEST(SoftRasterTest, TexturesAreSampledAtTheNearestTexel) {
    std::vector<uint32_t> texels(4 * 4);
    // Red is 0, 16, 32 and so on up to 240, a different value per texel, so a wrong sample cannot
    // match by chance.
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xff000000u | static_cast<uint32_t>(i * 16) << 16;
    const RasterImage image{texels.data(), 4, 4};
    struct Case {
        const char* what;
        float side;
        bool mirrored;
    };
    for (const Case& c : {Case{"its own size", 4, false}, Case{"twice its size", 8, false}, Case{"mirrored", 4, true}}) {
        SCOPED_TRACE(c.what);
        const float u0 = c.mirrored ? 1.0f : 0.0f, u1 = 1 - u0;
        const SDL_Color white{255, 255, 255, 255};
        // At the texture's own size a pixel centre lands mid-texel: x = 10.5 gives u = 0.125,
        // which is half a texel into a row of 4.
        const SDL_Vertex quad[4] = {At(10, 10, white, u0, 0), At(10 + c.side, 10, white, u1, 0),
                                    At(10 + c.side, 10 + c.side, white, u1, 1), At(10, 10 + c.side, white, u0, 1)};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        Frame frame;
        SoftRaster::Triangles(frame.Target(), {0, 0, W, H}, quad, indices, 6, &image, SDL_BLENDMODE_NONE);
        const int scale = static_cast<int>(c.side) / 4;
        for (int y = 0; y < static_cast<int>(c.side); ++y)
            for (int x = 0; x < static_cast<int>(c.side); ++x) {
                // At twice the size x = 5 shows texel 2; mirrored, x = 0 shows texel 3.
                const int tx = c.mirrored ? 3 - x / scale : x / scale, ty = y / scale;
                EXPECT_EQ(frame.At(10 + x, 10 + y), texels[static_cast<size_t>(ty * 4 + tx)]) << x << "," << y;
            }
        // The quad owns the pixels from 10 up to but not including 10 + side, so a neighbouring
        // quad could start there without overlap.
        EXPECT_EQ(frame.At(9, 10), WHITE);
        EXPECT_EQ(frame.At(10 + static_cast<int>(c.side), 10), WHITE);
    }
}

// Blending as SDL blends: a shape of one colour over a coloured frame matches SDL's software blend
// to rounding (SDL divides by 256 where we round), for each blend mode.
TEST(SoftRasterTest, BlendsMatchSdlsToRounding) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    const SDL_Color colours[] = {{200, 40, 90, 77}, {10, 250, 128, 200}, {255, 255, 255, 1}, {90, 90, 250, 255}};
    for (int blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_NONE})
        for (const SDL_Color& colour : colours) {
            SCOPED_TRACE(testing::Message() << "blend " << blend << " alpha " << int(colour.a));
            const SDL_Vertex triangle[3] = {At(5, 4, colour), At(90, 20, colour), At(30, 75, colour)};
            const int indices[3] = {0, 1, 2};
            SDL_SetRenderDrawColor(renderer, 60, 120, 180, 255);
            SDL_RenderClear(renderer);
            SDL_SetRenderDrawBlendMode(renderer, static_cast<SDL_BlendMode>(blend));
            SDL_RenderGeometry(renderer, nullptr, triangle, 3, indices, 3);
            // SDL may queue its drawing, so it is presented before the surface's pixels are read.
            SDL_RenderPresent(renderer);
            Frame frame;
            // The same 60, 120, 180 that the SDL side was cleared to, packed as opaque ARGB.
            std::fill(frame.pixels.begin(), frame.pixels.end(), 0xff3c78b4u);
            SoftRaster::Triangles(frame.Target(), {0, 0, W, H}, triangle, indices, 3, nullptr, blend);
            int largest = 0;
            for (int y = 0; y < H; ++y) {
                // Rows are found by pitch, in bytes, because a surface row may be longer than W *
                // 4.
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
                for (int x = 0; x < W; ++x)
                    for (int shift : {0, 8, 16})
                        largest = std::max(largest, std::abs(static_cast<int>((row[x] >> shift) & 0xffu) -
                                                             static_cast<int>((frame.At(x, y) >> shift) & 0xffu)));
            }
            // This bounds coverage too: with the stronger colours, a pixel filled by only one
            // rasteriser would differ by far more than 2.
            EXPECT_LE(largest, 2);
        }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// Triangles of no area and of positions that are not numbers draw nothing; wild texture coordinates
// draw edge texels.
TEST(SoftRasterTest, DegenerateTrianglesDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const SDL_Vertex vertices[] = {At(10, 10), At(50, 50), At(90, 90),    // on one line
                                   At(nan, 10), At(50, 20), At(20, 60),   // not a number
                                   At(-inf, 0), At(inf, 0), At(0, inf)};  // infinite
    const int indices[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    Frame frame;
    SoftRaster::Triangles(frame.Target(), {0, 0, W, H}, vertices, indices, 9, nullptr, SDL_BLENDMODE_BLEND);
    for (uint32_t p : frame.pixels) ASSERT_EQ(p, WHITE);
    // Texture coordinates that are not numbers or beyond any texture sample an edge texel.
    const uint32_t texel = 0xff336699u;
    const RasterImage image{&texel, 1, 1};
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex wild[] = {At(10, 10, white, nan, 1e30f), At(80, 12, white, -inf, 0), At(30, 70, white, 1e-30f, inf)};
    SoftRaster::Triangles(frame.Target(), {0, 0, W, H}, wild, indices, 3, &image, SDL_BLENDMODE_NONE);
    // A point inside the triangle, whose positions are ordinary; it was white until now, so bad
    // texture coordinates must not stop the drawing.
    EXPECT_EQ(frame.At(35, 25), texel);
}

}  // namespace
