/*
 * Rasterises a signed distance function and a colour function into textures, one per requested
 * resolution. Bake first fixes the layout shared by all levels (size, pivot, the three stacked
 * regions and the drawn bounds), then evaluates the distance for each texel and derives image,
 * edge band and shadow from that one value. Finished pixels are handed to Textures and the
 * returned ids become the sprite's levels. The remaining functions are stateless helpers for
 * colour functions, and Bake itself uses SmoothStep and Pack.
 */
#include "engine/render/SpriteBaker.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// Unsigned arithmetic wraps by definition, so negative cells and large products are fine; the same
// cell and seed give the same value.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

float SpriteBaker::SmoothStep(float edge0, float edge1, float x) {
    // The edges must differ, since their difference is the divisor.
    float t = Mathf::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

Color SpriteBaker::Mix(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, Mathf::Clamp01(t)); }

uint32_t SpriteBaker::Pack(Color c) {
    return (uint32_t(Channel(c.r)) << 24) | (uint32_t(Channel(c.g)) << 16) | (uint32_t(Channel(c.b)) << 8) |
           uint32_t(Channel(c.a));
}

float SpriteBaker::Noise(float x, float y, uint32_t seed) {
    // floor, not a plain cast, keeps cells even across zero: -0.3 falls in cell -1 with fraction
    // 0.7.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    auto v = [&](int dx, int dy) { return static_cast<float>(Hash(xi + dx, yi + dy, seed) & 0xFFFF) / 65535.0f; };
    // Smoothed weights have zero slope at cell borders, so no creases show between neighbouring
    // cells.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = v(0, 0) + (v(1, 0) - v(0, 0)) * sx;
    float b = v(0, 1) + (v(1, 1) - v(0, 1)) * sx;
    return a + (b - a) * sy;
}

std::shared_ptr<Sprite> SpriteBaker::Bake(const std::string& name, const DistanceFn& distance, const ColorFn& color,
                                          const Options& o) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    Vector2 lo = o.min - Vector2(o.pad, o.pad), hi = o.max + Vector2(o.pad, o.pad);
    Vector2 units = hi - lo;
    sprite->size = units;
    // Where the local origin falls in the padded box: lo.x = -0.7 and a width of 1.4 give 0.5.
    sprite->pivot = Vector2(-lo.x / units.x, -lo.y / units.y);
    sprite->uv = Rect(0, 0, 1, 1.0f / 3);
    sprite->edgeUv = Rect(0, 1.0f / 3, 1, 1.0f / 3);
    sprite->shadowUv = Rect(0, 2.0f / 3, 1, 1.0f / 3);
    sprite->shadowAlpha = o.shadowAlpha;
    sprite->shadowOffset = o.shadowOffset;
    // World size of a texel at the lowest resolution, 1/32 for the default list; the list must not
    // be empty.
    float coarsest = 1 / *std::min_element(o.pixelsPerUnit.begin(), o.pixelsPerUnit.end());
    auto bounds = [&](float grow) {
        Vector2 a = o.min - Vector2(grow, grow), b = o.max + Vector2(grow, grow);
        float x0 = Mathf::Clamp01((a.x - lo.x) / units.x), x1 = Mathf::Clamp01((b.x - lo.x) / units.x);
        // Texture rows run downwards while local y runs up, so the top edge hi.y maps to 0.
        float y0 = Mathf::Clamp01((hi.y - b.y) / units.y), y1 = Mathf::Clamp01((hi.y - a.y) / units.y);
        return Rect(x0, y0, x1 - x0, y1 - y0);
    };
    // One and a half of the coarsest texels leave room for the one-texel fade at every level.
    sprite->imageBounds = bounds(coarsest * 1.5f);
    sprite->shadowBounds = bounds(o.shadowSoftness + coarsest * 1.5f);

    // List densities largest first: Sprite::LevelFor keeps the last level that is dense enough.
    for (size_t level = 0; level < o.pixelsPerUnit.size(); ++level) {
        float ppu = o.pixelsPerUnit[level];
        int w = std::max(2, static_cast<int>(std::lround(units.x * ppu)));
        int h = std::max(2, static_cast<int>(std::lround(units.y * ppu)));
        float sx = units.x / static_cast<float>(w), sy = units.y / static_cast<float>(h);
        float texel = std::max(sx, sy);
        std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0u);
        // Coarse distances at block centres, for texels far from the outline.
        constexpr int BLOCK = 8;
        int bw = (w + BLOCK - 1) / BLOCK, bh = (h + BLOCK - 1) / BLOCK;
        std::vector<float> coarse;
        // A texel's centre lies at most about 5 texels from its block's centre, so 6 is a safe
        // bound as long as the distance changes no faster than the point moves.
        float blockReach = BLOCK * texel * 0.75f;
        if (o.exactWithin > 0) {
            coarse.resize(static_cast<size_t>(bw) * static_cast<size_t>(bh));
            for (int by = 0; by < bh; ++by)
                for (int bx = 0; bx < bw; ++bx) {
                    Vector2 c(lo.x + (static_cast<float>(bx * BLOCK) + BLOCK * 0.5f) * sx,
                              hi.y - (static_cast<float>(by * BLOCK) + BLOCK * 0.5f) * sy);
                    coarse[static_cast<size_t>(by * bw + bx)] = distance(c);
                }
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                Vector2 p(lo.x + (static_cast<float>(x) + 0.5f) * sx, hi.y - (static_cast<float>(y) + 0.5f) * sy);
                float d;
                if (!coarse.empty()) {
                    float dc = coarse[static_cast<size_t>((y / BLOCK) * bw + x / BLOCK)];
                    // With exactWithin 0.2 and texels of 1/32, blockReach is 0.1875, so the
                    // block's value is used once it exceeds 0.3875 in size.
                    d = std::fabs(dc) - blockReach > o.exactWithin ? dc : distance(p);
                } else {
                    d = distance(p);
                }
                // Full inside the outline, fading over one texel outside it: interiors are truly opaque.
                float coverage = Mathf::Clamp01(1 - d / texel);
                size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
                // Colour runs on a little past the edge (at no opacity), so an unfiltered sample just
                // outside never picks up black.
                if (d < 3 * texel) {
                    // Texels outside the outline are coloured as if on it, so the colour function
                    // never gets a positive distance.
                    Color c = color(p, std::min(d, 0.0f));
                    c.a = (o.keepColorAlpha ? c.a : 1.0f) * coverage;
                    px[i] = Pack(c);
                }
                if (coverage > 0) {
                    // With edgeWidth 0.12 the band starts at 0.12 inside and is full from 0.024
                    // inside up to the outline, where coverage fades it.
                    float band = SmoothStep(-o.edgeWidth, -o.edgeWidth * 0.2f, d) * coverage;
                    px[i + static_cast<size_t>(w * h)] = Pack(Color(1, 1, 1, band));
                }
                // Half strength on the outline, full at shadowSoftness inside and gone at the same
                // distance outside.
                float shadow = 1 - SmoothStep(-o.shadowSoftness, o.shadowSoftness, d);
                if (shadow > 0) px[i + static_cast<size_t>(2 * w * h)] = Pack(Color(1, 1, 1, shadow));
            }
        }
        // The stacked texture goes by "<name>@<level>"; "<name>" alone is the plain image, for the UI.
        if (level == 0 && !name.empty())
            Textures::Create(name, w, h, std::vector<uint32_t>(px.begin(), px.begin() + static_cast<long>(w) * h));
        std::string texName = name.empty() ? name : name + "@" + std::to_string(level);
        // px is moved away here, so the plain image has to be copied out before this call.
        TextureId id = Textures::Create(texName, w, h * 3, std::move(px));
        sprite->levels.push_back({id, ppu});
    }
    return sprite;
}

}  // namespace engine
