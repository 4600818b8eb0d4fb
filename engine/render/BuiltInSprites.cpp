/*
 * Draws the engine's sprites from formulas instead of image files. A built-in shape is a signed
 * distance function, negative inside, paired with a colour function of position and distance;
 * SpriteBaker turns the two into textures at several resolutions. Make picks a shape by name, and
 * MakeIcon centres a font glyph in square textures instead. MakePolygon bakes any outline and then
 * adds its own mesh, with inner triangles, an antialiasing ring and per-point edge data. Nothing
 * is cached here, so each call does the work again.
 */
#include "engine/render/BuiltInSprites.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Icons.h"
#include "engine/render/SpriteBaker.h"
#include "engine/render/Texture.h"
#include "engine/render/Triangulator.h"

namespace engine {
namespace {

using Baker = SpriteBaker;

float Length(Vector2 p) { return p.magnitude(); }

// Signed distance to a rounded box whose half size includes the corner radius. q is measured from
// the box shrunk by the radius. With half 0.5 and radius 0.22, the point (0.5, 0) gives q = (0.22,
// -0.28), so 0.22 - 0.22 = 0 on the edge; the centre gives -0.28 - 0.22 = -0.5.
float Box(Vector2 p, Vector2 half, float radius) {
    Vector2 q(std::fabs(p.x) - half.x + radius, std::fabs(p.y) - half.y + radius);
    Vector2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
    return outside.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Uses floor, so negative input also lands in 0 to 1: -0.25 gives 0.75.
float Fract(float x) { return x - std::floor(x); }

Color White(Vector2, float) { return Color::white(); }

// Starts with a point straight up and goes counter-clockwise, alternating outer and inner radius.
// Five points make ten vertices, 36 degrees apart.
std::vector<Vector2> StarOutline(int points, float outer, float inner) {
    std::vector<Vector2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float a = Mathf::PI / 2 + static_cast<float>(i) * Mathf::PI / static_cast<float>(points);
        float r = i % 2 == 0 ? outer : inner;
        pts.emplace_back(std::cos(a) * r, std::sin(a) * r);
    }
    return pts;
}

// Defaults to a square one unit wide around the origin. The padding leaves room outside the shape
// for its soft edge; shapes that fill or fade out within the square pass 0.
Baker::Options Shape(float half = 0.5f, float pad = 0.06f) {
    Baker::Options o;
    o.min = Vector2(-half, -half);
    o.max = Vector2(half, half);
    o.pad = pad;
    o.pixelsPerUnit = {128, 64, 32, 16};
    return o;
}

// Brushed metal with a radial sheen, lit from the top left.
Color Metal(Vector2 p, float d) {
    // Runs from 0 at the upper left to 1 at the lower right: (-0.5, 0.5) gives 0.5 - 0.75, clamped
    // to 0.
    float t = Mathf::Clamp01(0.5f + (p.x - p.y) * 0.75f);
    Color c = Baker::Mix(Color(0.95f, 0.96f, 0.98f), Color(0.6f, 0.63f, 0.68f), t);
    // Darkens the outer band, fully so from 0.055 inside the edge outwards.
    float rim = Baker::SmoothStep(-0.085f, -0.055f, d);
    c = Baker::Mix(c, Color(0.36f, 0.38f, 0.43f), rim);
    // The product of a rising and a falling step is a thin ring of light that peaks 0.1 inside the
    // edge. The factor 1 - t below fades it on the side away from the light.
    float glint = Baker::SmoothStep(-0.13f, -0.1f, d) * (1 - Baker::SmoothStep(-0.1f, -0.085f, d));
    return Baker::Mix(c, Color::white(), glint * (1 - t) * 0.6f);
}

Color ScrewHead(Vector2 p, float d, bool cross) {
    Color c = Metal(p, d);
    // The minimum of two distances is the union of their shapes, here the two bars of a cross. The
    // single slot turns the point by 45 degrees instead; 0.7071 is one over the square root of two
    // and keeps lengths true.
    float slot = cross ? std::min(Box(p, {0.075f, 0.27f}, 0.03f), Box(p, {0.27f, 0.075f}, 0.03f))
                       : Box(Vector2(p.x - p.y, p.x + p.y) * 0.7071f, {0.3f, 0.07f}, 0.03f);
    // 1 inside the slot and 0 outside, with a blend 0.024 units wide that keeps its border smooth.
    float inSlot = 1 - Baker::SmoothStep(-0.012f, 0.012f, slot);
    // The slot's lower right wall catches the light.
    float wall = cross ? std::min(Box(p + Vector2(-0.03f, 0.03f), {0.075f, 0.27f}, 0.03f),
                                  Box(p + Vector2(-0.03f, 0.03f), {0.27f, 0.075f}, 0.03f))
                       : Box(Vector2(p.x - p.y - 0.03f, p.x + p.y) * 0.7071f, {0.3f, 0.07f}, 0.03f);
    float lit = Baker::SmoothStep(-0.01f, 0.01f, wall);
    Color slotColor = Baker::Mix(Color(0.24f, 0.26f, 0.3f), Color(0.55f, 0.58f, 0.63f), lit * 0.8f);
    return Baker::Mix(c, slotColor, inSlot);
}

// Both the inside and the rim get lighter towards the bottom, which makes the hole look sunk under
// light from above. The rim takes over between radius 0.37 and 0.4.
Color HoleColor(Vector2 p, float d) {
    float r = Length(p);
    Color inner = Baker::Mix(Color(0.03f, 0.035f, 0.05f), Color(0.1f, 0.11f, 0.14f),
                             Mathf::Clamp01(0.5f - p.y * 1.2f));
    Color rim = Baker::Mix(Color(0.12f, 0.13f, 0.17f), Color(0.26f, 0.28f, 0.34f), Mathf::Clamp01(0.5f - p.y * 1.5f));
    float t = Baker::SmoothStep(0.37f, 0.4f, r);
    (void)d;
    return Baker::Mix(inner, rim, t);
}

// Carries its own alpha, so it must be baked with keepColorAlpha. The rim is translucent black
// that darkens whatever lies beneath, from 0.38 in the lower half to about 0.56 at the top edge.
Color PlateHoleColor(Vector2 p, float d) {
    float r = Length(p);
    float t = Baker::SmoothStep(0.36f, 0.39f, r);
    Color inner = Baker::Mix(Color(0.02f, 0.02f, 0.03f, 0.92f), Color(0.08f, 0.08f, 0.1f, 0.92f),
                             Mathf::Clamp01(0.5f - p.y));
    Color rim(0, 0, 0, 0.38f + 0.2f * Mathf::Clamp01(p.y * 2));
    (void)d;
    return Baker::Mix(inner, rim, t);
}

float WoodValue(Vector2 p, bool alongX) {
    // u runs along the grain and c across it, so one formula serves both directions.
    float u = alongX ? p.x : p.y, c = alongX ? p.y : p.x;
    // Grows by one every 0.19 units across the grain, which spaces the lines; the sine and the
    // noise bend them.
    float t = c / 0.19f + 0.22f * std::sin(u * 0.55f + c * 1.7f) + 0.35f * Baker::Noise(u * 0.45f, c * 1.6f, 7);
    float f = Fract(t);
    // Distance to the nearest whole number, so the groove is centred where t crosses one.
    float line = std::min(f, 1 - f);
    float groove = 1 - Baker::SmoothStep(0.035f, 0.1f, line);
    // Sampled far more densely across the grain than along it, which stretches the noise into
    // fibres.
    float fibre = Baker::Noise(u * 3.0f, c * 26.0f, 11) - 0.5f;
    float patch = Baker::Noise(u * 0.35f, c * 0.7f, 3) - 0.5f;
    return 0.9f - 0.13f * groove + 0.05f * fibre + 0.06f * patch;
}

std::shared_ptr<Sprite> MakeWood() {
    // The tile spans two units each way and has no padding.
    Baker::Options o = Shape(1.0f, 0);
    o.pixelsPerUnit = {64, 32, 16};
    // Subtracting 1 keeps the distance at -1 or less over the whole tile, so its border counts as
    // deep inside and does not fade.
    return Baker::Bake(
        "wood", [](Vector2 p) { return Box(p, {1, 1}, 0) - 1.0f; },
        [](Vector2 p, float) {
            float v = WoodValue(p, true);
            return Color(v, v, v);
        },
        o);
}

}  // namespace

// Each name must have a branch in Make; one without it would give null there.
const std::vector<std::string>& BuiltInSprites::Names() {
    static const std::vector<std::string> names = {
        "square", "circle", "soft_circle", "ring", "rounded_rect", "pill", "screw", "screw_slot", "star",
        "arrow", "wood", "shadow", "hole", "plate_hole", "sparkle", "particle"};
    return names;
}

// Gives null for an unknown name, without logging.
std::shared_ptr<Sprite> BuiltInSprites::Make(const std::string& name) {
    if (name == "square") {
        Baker::Options o = Shape(0.5f, 0);
        // One flat colour needs no detail, so a single tiny level is enough.
        o.pixelsPerUnit = {8};
        auto sprite = Baker::Bake(name, [](Vector2) { return -1.0f; }, White, o);
        sprite->opaque = true;
        return sprite;
    }
    if (name == "circle") return Baker::Bake(name, [](Vector2 p) { return Length(p) - 0.5f; }, White, Shape());
    if (name == "soft_circle" || name == "particle" || name == "shadow") {
        Baker::Options o = Shape(0.5f, 0);
        o.keepColorAlpha = true;
        if (name == "particle") o.pixelsPerUnit = {32, 16, 8};
        Color rgb = name == "shadow" ? Color::black() : Color::white();
        float peak = name == "shadow" ? 0.55f : 1.0f;
        return Baker::Bake(
            name, [](Vector2 p) { return Length(p) - 0.5f; },
            [rgb, peak](Vector2 p, float) {
                // Squaring makes the fade softer near the rim: at radius 0.25 the step gives 0.5,
                // so alpha is 0.25, or 0.1375 for the shadow with its peak of 0.55.
                float a = 1 - Baker::SmoothStep(0.0f, 0.5f, Length(p));
                return rgb.WithAlpha(a * a * peak);
            },
            o);
    }
    // The band lies 0.05 either side of radius 0.45, so it covers 0.4 to 0.5.
    if (name == "ring")
        return Baker::Bake(name, [](Vector2 p) { return std::fabs(Length(p) - 0.45f) - 0.05f; }, White, Shape());
    if (name == "rounded_rect")
        return Baker::Bake(name, [](Vector2 p) { return Box(p, {0.5f, 0.5f}, 0.22f); }, White, Shape());
    // The corner radius equals half the height, which turns both ends into half circles on a shape
    // two units wide.
    if (name == "pill") {
        Baker::Options o = Shape();
        o.min = Vector2(-1, -0.5f);
        o.max = Vector2(1, 0.5f);
        return Baker::Bake(name, [](Vector2 p) { return Box(p, {1, 0.5f}, 0.5f); }, White, o);
    }
    if (name == "screw" || name == "screw_slot") {
        // The padding must hold the shadow, which reaches 0.1 down plus 0.1 of softness; 0.22
        // leaves a little over.
        Baker::Options o = Shape(0.5f, 0.22f);
        o.shadowAlpha = 0.45f;
        o.shadowSoftness = 0.1f;
        o.shadowOffset = Vector2(0.06f, -0.1f);
        bool cross = name == "screw";
        return Baker::Bake(name, [](Vector2 p) { return Length(p) - 0.5f; },
                           [cross](Vector2 p, float d) { return ScrewHead(p, d, cross); }, o);
    }
    if (name == "star") {
        auto outline = StarOutline(5, 0.5f, 0.22f);
        // Moved down because a five-pointed star reaches 0.5 up but only about 0.40 down;
        // afterwards the two are 0.46 and 0.44.
        for (auto& p : outline) p.y -= 0.04f;
        // Subtracting from the distance grows the shape by 0.015 and rounds its tips.
        return Baker::Bake(name, [outline](Vector2 p) { return Triangulator::SignedDistance(outline, p) - 0.015f; },
                           White, Shape());
    }
    // The covered area is the full disc, so the glow has room around the star; the colour's alpha
    // then draws the visible shape.
    if (name == "sparkle") {
        Baker::Options o = Shape(0.5f, 0);
        o.keepColorAlpha = true;
        o.pixelsPerUnit = {64, 32, 16};
        auto outline = StarOutline(4, 0.5f, 0.09f);
        return Baker::Bake(
            name, [outline](Vector2 p) { return std::min(Triangulator::SignedDistance(outline, p), Length(p) - 0.5f); },
            [outline](Vector2 p, float) {
                float core = 1 - Baker::SmoothStep(-0.02f, 0.02f, Triangulator::SignedDistance(outline, p));
                float glow = 1 - Baker::SmoothStep(0.0f, 0.35f, Length(p));
                // Takes the stronger of the two, so the glow does not add to the solid core.
                return Color(1, 1, 1, std::max(core, glow * glow * 0.6f));
            },
            o);
    }
    if (name == "arrow") {
        std::vector<Vector2> outline = {{0, 0.5f},      {0.42f, 0.04f},  {0.15f, 0.04f}, {0.15f, -0.5f},
                                        {-0.15f, -0.5f}, {-0.15f, 0.04f}, {-0.42f, 0.04f}};
        return Baker::Bake(name, [outline](Vector2 p) { return Triangulator::SignedDistance(outline, p) - 0.02f; },
                           White, Shape());
    }
    if (name == "wood") {
        auto sprite = MakeWood();
        sprite->opaque = true;
        return sprite;
    }
    if (name == "hole") {
        Baker::Options o = Shape(0.5f, 0.06f);
        return Baker::Bake(name, [](Vector2 p) { return Length(p) - 0.5f; }, HoleColor, o);
    }
    if (name == "plate_hole") {
        Baker::Options o = Shape(0.5f, 0.06f);
        o.keepColorAlpha = true;
        return Baker::Bake(name, [](Vector2 p) { return Length(p) - 0.46f; }, PlateHoleColor, o);
    }
    return nullptr;
}

// Gives null when the name has no glyph, the icon font is not available or the glyph's texture
// cannot be found.
std::shared_ptr<Sprite> BuiltInSprites::MakeIcon(const std::string& iconName) {
    std::string glyph = Icons::Glyph(iconName);
    if (glyph.empty() || !Fonts::Available()) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "icon/" + iconName;
    for (int px : {128, 64, 32}) {
        // The glyph is drawn at three quarters of the box, 96 for 128, which leaves a margin.
        TextImage image = Fonts::Render(glyph, FontFace::Icons, px * 3 / 4);
        const TextureData* data = Textures::Get(image.texture);
        if (!data) return nullptr;
        // Centre the glyph in a square so every icon has the same box.
        std::vector<uint32_t> square(static_cast<size_t>(px * px), 0xFFFFFF00u);
        // Negative when the glyph is larger than the box; the range test below then crops it
        // evenly.
        int ox = (px - data->width) / 2, oy = (px - data->height) / 2;
        for (int y = 0; y < data->height; ++y)
            for (int x = 0; x < data->width; ++x) {
                int tx = x + ox, ty = y + oy;
                if (tx < 0 || ty < 0 || tx >= px || ty >= px) continue;
                square[static_cast<size_t>(ty * px + tx)] = data->pixels[static_cast<size_t>(y * data->width + x)];
            }
        std::string texName = px == 128 ? sprite->name : sprite->name + "@" + std::to_string(px);
        // Pixels per unit equal the box size, so the icon is one unit wide at every level.
        sprite->levels.push_back({Textures::Create(texName, px, px, std::move(square)), static_cast<float>(px)});
    }
    return sprite;
}

namespace {

// Distance from p along dir to the nearest edge not touching vertex i (the shape's local thickness).
float RayToOutline(const std::vector<Vector2>& outline, size_t i, Vector2 dir) {
    size_t n = outline.size();
    Vector2 p = outline[i];
    // Stays this large when the ray meets no edge.
    float best = 1e9f;
    for (size_t k = 0; k < n; ++k) {
        size_t k1 = (k + 1) % n;
        // The two edges that share the start point would be hit at distance 0 and hide the real
        // opposite side.
        if (k == i || k1 == i) continue;
        Vector2 a = outline[k], e = outline[k1] - a;
        float denom = dir.x * e.y - dir.y * e.x;
        // Ray and edge are parallel, so the division below would fail.
        if (std::fabs(denom) < 1e-9f) continue;
        Vector2 ap = a - p;
        // Solves p + t * dir = a + u * e. From the origin going up, an edge from (-1, 2) to (1, 2)
        // gives t = 2 and u = 0.5: hit two units away, in the middle of the edge. t is a true
        // distance because dir has length 1.
        float t = (ap.x * e.y - ap.y * e.x) / denom;
        float u = (ap.x * dir.y - ap.y * dir.x) / denom;
        if (t > 1e-5f && u >= 0 && u <= 1) best = std::min(best, t);
    }
    return best;
}

}  // namespace

// Works in stages: clean the outline, bake its texture, then build the mesh. An outline without
// area gives an empty sprite and not null, so callers can use the result without a check.
std::shared_ptr<Sprite> BuiltInSprites::MakePolygon(const std::vector<Vector2>& rawOutline,
                                                    const PolygonSpriteOptions& options) {
    std::vector<Vector2> outline = Triangulator::Clean(rawOutline);
    if (outline.size() < 3 || std::fabs(Triangulator::SignedArea(outline)) < 1e-6f) {
        Log::Warning("Sprite: polygon outline has no area; drawing nothing");
        return std::make_shared<Sprite>();
    }
    // Makes the outline counter-clockwise, which the normals below need in order to point
    // outwards.
    if (Triangulator::SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    Vector2 lo = outline.front(), hi = outline.front();
    for (const Vector2& p : outline) {
        lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    const float aaRing = 0.035f;     // antialiasing just outside the outline
    const float shadowRing = 0.13f;  // room for the shadow's soft edge
    Baker::Options o;
    o.min = lo;
    o.max = hi;
    o.pad = shadowRing + 0.04f;
    o.edgeWidth = 0.18f;
    o.shadowSoftness = 0.1f;
    o.shadowAlpha = options.shadowAlpha;
    o.shadowOffset = Vector2(0.1f, -0.18f);
    o.keepColorAlpha = true;
    // Covers the deepest distance at which rim, edge or shadow still depends on it. A rim of 0.1
    // gives max(0.25, 0.18, 0.1) + 0.05 = 0.3.
    o.exactWithin = std::max({std::max(0.0f, options.rimWidth) + 0.15f, o.edgeWidth, o.shadowSoftness}) + 0.05f;
    float ppu = options.pixelsPerUnit > 0 ? options.pixelsPerUnit : 48;
    float longest = std::max(hi.x - lo.x, hi.y - lo.y) + 2 * o.pad;
    // Caps the longer side at 2048 pixels: a shape 64 units long gets at most 32 pixels per unit.
    // The lower bound of 0.01 prevents a division by almost zero.
    ppu = std::min(ppu, 2048.0f / std::max(longest, 0.01f));
    o.pixelsPerUnit = {ppu, ppu / 2};

    // The grain follows the longer side.
    bool alongX = (hi.x - lo.x) >= (hi.y - lo.y);
    float rim = std::max(0.0f, options.rimWidth);
    bool wood = options.look == PolygonLook::Wood;
    Color tint = options.color;
    auto distance = [outline](Vector2 p) { return Triangulator::SignedDistance(outline, p); };
    // The colour is painted in, so the opaque inside draws with plain white vertices (the fast path).
    auto color = [alongX, rim, wood, tint](Vector2 p, float d) {
        float v = wood ? WoodValue(p, alongX) : 0.9f;
        // 0 in the middle and 1 within the rim's width of the outline; it drives the darkening on
        // the next line.
        float edge = Baker::SmoothStep(-rim - 0.012f, -rim + 0.012f, d);
        v *= 1 - edge * (wood ? 0.3f : 0.4f);
        // A light line just inside the rim. The last factor removes it where the rim begins.
        float bevel = Baker::SmoothStep(-rim - 0.07f, -rim - 0.025f, d) * (1 - edge);
        v = std::min(1.0f, v * (1 + bevel * 0.1f));
        return Color(tint.r * v, tint.g * v, tint.b * v, tint.a);
    };
    auto sprite = Baker::Bake("", distance, color, o);
    sprite->name = "polygon";

    // Mesh: the outline's triangles, then along the outline (cut into short steps, which the software
    // backend blends far quicker than long slivers) a thin antialiasing ring.
    Vector2 regionLo = lo - Vector2(o.pad, o.pad);
    Vector2 units = sprite->size;
    // Maps a position to the padded texture. v is flipped, so the bottom of the region is 1 and
    // the top is 0.
    auto uvOf = [&](Vector2 p) { return Vector2((p.x - regionLo.x) / units.x, 1 - (p.y - regionLo.y) / units.y); };
    std::vector<Vector2> edge;
    for (size_t i = 0; i < outline.size(); ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // A side of 0.6 is cut into three steps of 0.2. The end point is left to the next side, so
        // no point appears twice.
        int steps = std::max(1, static_cast<int>(std::ceil((b - a).magnitude() / 0.25f)));
        for (int k = 0; k < steps; ++k) edge.push_back(Vector2::LerpUnclamped(a, b, static_cast<float>(k) / steps));
    }
    size_t n = edge.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 prev = edge[(i + n - 1) % n], cur = edge[i], next = edge[(i + 1) % n];
        Vector2 e0 = (cur - prev).normalized(), e1 = (next - cur).normalized();
        // For a counter-clockwise outline, turning the direction clockwise gives the outward
        // normal.
        Vector2 n0(e0.y, -e0.x), n1(e1.y, -e1.x);
        Sprite::EdgePoint point;
        point.position = cur;
        point.normal = (n0 + n1).normalized();
        float cosHalf = Vector2::Dot(point.normal, n1);
        // Pushing a corner out by this factor keeps the ring equally thick along both sides: a
        // right angle gives 1 / 0.7071, about 1.41. The cap of 2 stops sharp tips from shooting
        // far out.
        point.miter = cosHalf > 0.5f ? 1 / cosHalf : 2.0f;
        sprite->edgeLoop.push_back(point);
    }
    // Less than half the thickness behind the point, so insets from opposite sides do not meet.
    for (size_t i = 0; i < n; ++i) sprite->edgeLoop[i].room = 0.45f * RayToOutline(edge, i, -sprite->edgeLoop[i].normal);
    sprite->shadowSoftness = o.shadowSoftness;

    // The vertex order is fixed: outline, edge points, then pushed-out edge points. Triangulate
    // numbers its corners by position in the outline, so the outline must come first.
    for (const Vector2& p : outline) sprite->vertices.push_back({p, uvOf(p)});
    int first = static_cast<int>(sprite->vertices.size());
    sprite->ringFirstVertex = first;
    for (const Vector2& p : edge) sprite->vertices.push_back({p, uvOf(p)});
    for (const Sprite::EdgePoint& e : sprite->edgeLoop) {
        Vector2 p = e.position + e.normal * (aaRing * e.miter);
        sprite->vertices.push_back({p, uvOf(p)});
    }
    sprite->indices = Triangulator::Triangulate(outline);
    // Counts the triangles at the front of the list that may be drawn as opaque, so it must be
    // taken before the ring is added. A translucent colour gives 0.
    sprite->interiorIndexCount = tint.a >= 0.999f ? static_cast<int>(sprite->indices.size()) : 0;
    int ni = static_cast<int>(n);
    for (int i = 0; i < ni; ++i) {
        // Wraps round, so the last quad closes the ring; each quad is two triangles between the
        // edge and its pushed-out copy.
        int j = (i + 1) % ni;
        sprite->indices.insert(sprite->indices.end(),
                               {first + i, first + j, first + ni + j, first + i, first + ni + j, first + ni + i});
    }
    // Sparkle points: a fixed scatter of inner points.
    for (int k = 0; k < 64 && sprite->sparklePoints.size() < 10; ++k) {
        // Depends only on k and the bounds, so the same outline gets the same points each time.
        Vector2 p(lo.x + (hi.x - lo.x) * Baker::Noise(k * 7.31f, 0.5f, 19),
                  lo.y + (hi.y - lo.y) * Baker::Noise(0.5f, k * 5.17f, 23));
        // Keeps points more than 0.12 inside. A thin shape may end up with fewer than ten, or
        // none, once the 64 tries are used.
        if (Triangulator::SignedDistance(outline, p) < -0.12f) sprite->sparklePoints.push_back(p);
    }
    return sprite;
}

}  // namespace engine
