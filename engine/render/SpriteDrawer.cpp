/*
 * Maps sprite geometry from local units to screen pixels and appends it to a DrawList as coloured,
 * textured triangles. A ScreenMap carries positions, while texture coordinates are squeezed into
 * one region of the level's texture, so picture, white mask and edge glow can reuse the same
 * geometry with different regions. SpriteDrawer::Emit stacks these passes in paint order, and
 * EmitPlain takes the short path with one pass. Working buffers are thread_local and overwritten
 * by the next call, so the list must be done with them when AddTriangles returns. Neither emitter
 * culls; callers ask OffScreen first.
 */
#include "engine/render/SpriteDrawer.h"

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprites.h"

namespace engine {
namespace {

struct ScreenMap {
    Vector2 origin, ax, ay;  // screen = origin + ax * local.x + ay * local.y
    Vector2 operator()(Vector2 p) const { return origin + ax * p.x + ay * p.y; }
};

// World y runs up and screen y runs down, so the axes' y parts are negated here, while ToScreen
// places the origin. With 100 pixels per unit and axes (2, 0) and (0, 2), ax is (200, 0) and ay is
// (0, -200): local (0.5, 0.5) lands 100 pixels right of and 100 above the origin.
ScreenMap MapFor(const WorldView& view, const SpritePlacement& pl, Vector2 worldOffset = Vector2()) {
    ScreenMap m;
    m.origin = view.ToScreen(pl.origin + worldOffset);
    m.ax = Vector2(pl.axisX.x, -pl.axisX.y) * view.pixelsPerUnit;
    m.ay = Vector2(pl.axisY.x, -pl.axisY.y) * view.pixelsPerUnit;
    return m;
}

// The result is a point held in a Rect of zero size; callers read x and y only. Region (0.5, 0,
// 0.25, 0.5) with uv (1, 0.5) gives (0.75, 0.25).
Rect Region(const Rect& r, Vector2 uv) { return Rect(r.x + uv.x * r.width, r.y + uv.y * r.height, 0, 0); }

// Emits the sprite's mesh (or quad) mapped into one region of its texture; bounds is the part of the
// region a quad covers. A mesh's interior goes out unblended when opaque is set.
void EmitRegion(DrawList& list, TextureId texture, const Sprite& sprite, const ScreenMap& map, const Rect& region,
                Color color, BlendMode blend, const Rect& bounds = Rect(0, 0, 1, 1), bool opaque = false) {
    // This also catches zero and negative alpha, so callers can pass faded colours without testing
    // them.
    if (color.a <= 0.002f) return;
    thread_local std::vector<Vertex> verts;
    verts.clear();
    if (sprite.hasMesh()) {
        verts.reserve(sprite.vertices.size());
        for (const SpriteVertex& sv : sprite.vertices) {
            Vector2 s = map(sv.position);
            Rect t = Region(region, sv.uv);
            verts.push_back({s.x, s.y, color, t.x, t.y});
        }
        const std::vector<int>& indices = sprite.indices;
        int count = static_cast<int>(indices.size());
        // Interior triangles must come first in the index list. With 30 indices and 12 interior,
        // the first 12 go out opaque and the other 18 blended. Without full opacity and Alpha
        // blending, interior is 0 and the whole mesh goes out in one blended call.
        int interior = opaque && blend == BlendMode::Alpha ? std::min(sprite.interiorIndexCount, count) : 0;
        // Unblended and blended triangles do not meet exactly on the software backend: the ring reaches
        // a pixel into the interior (where its texels are opaque too) so no crack shows between them.
        if (interior > 0 && sprite.ringFirstVertex >= 0) {
            // Edge point i must belong to vertex ringFirstVertex + i, so the mesh needs at least
            // edgeLoop.size() vertices from there on.
            for (size_t i = 0; i < sprite.edgeLoop.size(); ++i) {
                Vector2 n = sprite.edgeLoop[i].normal;
                // Normalizing after the mapping makes the step one pixel at any zoom or scale.
                // Only the position moves; the texture coordinate stays.
                Vector2 sn = (map.ax * n.x + map.ay * n.y).normalized();
                Vertex& v = verts[static_cast<size_t>(sprite.ringFirstVertex) + i];
                v.x -= sn.x;
                v.y -= sn.y;
            }
        }
        if (interior > 0)
            list.AddTriangles(texture, verts.data(), static_cast<int>(verts.size()), indices.data(), interior,
                              BlendMode::Opaque);
        // Both calls pass the full vertex array, so the indices need no rebasing when the list is
        // split.
        if (count > interior)
            list.AddTriangles(texture, verts.data(), static_cast<int>(verts.size()), indices.data() + interior,
                              count - interior, blend);
        return;
    }
    // The pivot is a fraction of the size measured from the lower left corner: pivot (0.5, 0.5)
    // and size (2, 1) put that corner at (-1, -0.5).
    Vector2 lo(-sprite.pivot.x * sprite.size.x, -sprite.pivot.y * sprite.size.y);
    // Image v runs down, local y up: the top edge takes v = bounds.y.
    float x0 = lo.x + bounds.x * sprite.size.x, x1 = lo.x + bounds.xMax() * sprite.size.x;
    // Trimming to bounds leaves the picture's scale alone. With height 2, lo.y -1 and bounds
    // spanning v 0.25 to 0.75, y1 is 0.5 and y0 is -0.5.
    float y1 = lo.y + (1 - bounds.y) * sprite.size.y, y0 = lo.y + (1 - bounds.yMax()) * sprite.size.y;
    // Corners run top left, top right, bottom right, bottom left. The uvs below must keep this
    // order, and idx splits the quad along the diagonal from 0 to 2.
    const Vector2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    const Vector2 uvs[4] = {{bounds.x, bounds.y}, {bounds.xMax(), bounds.y}, {bounds.xMax(), bounds.yMax()},
                            {bounds.x, bounds.yMax()}};
    Vertex q[4];
    for (int i = 0; i < 4; ++i) {
        Vector2 s = map(corners[i]);
        Rect t = Region(region, uvs[i]);
        q[i] = {s.x, s.y, color, t.x, t.y};
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    // A quad has no separate edge ring to blend, so it goes out opaque as a whole or not at all.
    // The caller's flag speaks for the colour's alpha, and sprite.opaque for the picture itself.
    list.AddTriangles(texture, q, 4, idx, 6, opaque && sprite.opaque && blend == BlendMode::Alpha ? BlendMode::Opaque : blend);
}

// A polygon's shadow, offset by offset (world units): only the band along the outline that can show
// beside the shape itself, since the opaque shape covers the rest.
void EmitEdgeShadow(DrawList& list, TextureId texture, const Sprite& sprite, const SpritePlacement& pl,
                    const WorldView& view, Vector2 offset, Color color) {
    if (color.a <= 0.002f) return;
    ScreenMap map = MapFor(view, pl, offset);
    // The square root of the axes' area gives one average scale: lengths 2 and 8 at right angles
    // give 4. fabs copes with flips, which turn the determinant negative, and the floor keeps the
    // division by scale below finite for a flattened sprite.
    float scale = std::max(1e-4f, std::sqrt(std::fabs(pl.axisX.x * pl.axisY.y - pl.axisX.y * pl.axisY.x)));
    const Rect& region = sprite.shadowUv;
    Vector2 lo(-sprite.pivot.x * sprite.size.x, -sprite.pivot.y * sprite.size.y);
    // Band points are computed here and have no mesh vertex to take a uv from, so it is derived
    // from the local position, with v turned over because image rows run down.
    auto vertex = [&](Vector2 local) {
        Vector2 s = map(local);
        Vector2 uv((local.x - lo.x) / sprite.size.x, 1 - (local.y - lo.y) / sprite.size.y);
        Rect t = Region(region, uv);
        return Vertex{s.x, s.y, color, t.x, t.y};
    };
    const float outerRing = sprite.shadowSoftness + 0.03f;
    thread_local std::vector<Vertex> verts;
    thread_local std::vector<int> idx;
    thread_local std::vector<float> facing;
    verts.clear();
    idx.clear();
    facing.clear();
    size_t n = sprite.edgeLoop.size();
    // Each outline point yields three vertices in a fixed order: inner at 3i, outline at 3i + 1,
    // outer at 3i + 2. The index code below depends on it.
    for (const Sprite::EdgePoint& e : sprite.edgeLoop) {
        Vector2 worldNormal = (pl.axisX * e.normal.x + pl.axisY * e.normal.y).normalized();
        float along = Vector2::Dot(worldNormal, offset) / scale;  // local units the shadow sticks out here
        // Seen from the shadow, the shape's own edge lies along units inside the shadow's outline,
        // so the band must reach that far plus the softness. The room limits the depth and must
        // not be negative, as std::clamp needs ordered bounds. Along 0.1, softness 0.05 and room
        // 0.12 give 0.12; along -0.2 gives 0.
        float reach = std::clamp(along + sprite.shadowSoftness, 0.0f, e.room);
        facing.push_back(along);
        verts.push_back(vertex(e.position - e.normal * (reach * e.miter)));
        verts.push_back(vertex(e.position));
        verts.push_back(vertex(e.position + e.normal * (outerRing * e.miter)));
    }
    // The modulo closes the loop by joining the last point to the first. An empty outline leaves
    // idx empty, and nothing is emitted.
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        int a = static_cast<int>(3 * i), b = static_cast<int>(3 * j);
        // Taking the larger facing keeps a segment when either end can show. With softness 0.05
        // and facings -0.08 and -0.06, the inner test gives -0.01 and is skipped, while the outer
        // one gives 0.02 and is kept.
        if (std::max(facing[i], facing[j]) + sprite.shadowSoftness > 0)
            idx.insert(idx.end(), {a, b, b + 1, a, b + 1, a + 1});  // inner band
        if (std::max(facing[i], facing[j]) + outerRing > 0)
            idx.insert(idx.end(), {a + 1, b + 1, b + 2, a + 1, b + 2, a + 2});  // soft outer edge
    }
    if (!idx.empty())
        list.AddTriangles(texture, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()),
                          BlendMode::Alpha);
}

// Cubing makes the peaks short and the rise soft (0.5 becomes 0.125), and the negative half of the
// wave is dark. The index shifts the phase so that neighbouring points do not flash together.
float Twinkle(double time, int i) {
    float s = static_cast<float>(std::sin(time * 2.3 + i * 2.39));
    return s > 0 ? s * s * s : 0.0f;
}

// Small glints over the shape's inner points: frost sparkles, or embers while burning.
void EmitSpots(DrawList& list, const WorldView& view, const Sprite& sprite, const SpritePlacement& pl,
               const char* spotSprite, Color color, float spotSize, float strength, double time) {
    std::shared_ptr<Sprite> spot = Sprites::Get(spotSprite);
    if (!spot) return;
    thread_local std::vector<Vector2> fallback;
    const std::vector<Vector2>* points = &sprite.sparklePoints;
    // Sprites without sparkle points get four spots around the picture's centre, given as
    // fractions of its size. c is that centre relative to the pivot, so an off-centre pivot does
    // not drag the spots along.
    if (points->empty()) {
        fallback.clear();
        Vector2 c((0.5f - sprite.pivot.x) * sprite.size.x, (0.5f - sprite.pivot.y) * sprite.size.y);
        const Vector2 spots[4] = {{-0.18f, 0.2f}, {0.2f, 0.08f}, {-0.05f, -0.22f}, {0.12f, 0.26f}};
        for (const Vector2& s : spots) fallback.push_back(c + Vector2(s.x * sprite.size.x, s.y * sprite.size.y));
        points = &fallback;
    }
    float scale = std::sqrt(std::fabs(pl.axisX.x * pl.axisY.y - pl.axisX.y * pl.axisY.x));
    float size = spotSize * scale;
    const SpriteLevel* level = spot->LevelFor(view.pixelsPerUnit * size);
    for (size_t i = 0; i < points->size(); ++i) {
        float a = Twinkle(time, static_cast<int>(i)) * strength;
        if (a <= 0.01f) continue;
        // The position follows the sprite's rotation and flips, but the glint's axes below are
        // plain world axes, so it stays upright. Its size grows with brightness, from 0.6 of size
        // towards 1.1 at a = 1.
        Vector2 world = pl.origin + pl.axisX * (*points)[i].x + pl.axisY * (*points)[i].y;
        float grow = size * (0.6f + a * 0.5f);
        SpritePlacement at{world, Vector2(grow, 0), Vector2(0, grow)};
        EmitRegion(list, level->texture, *spot, MapFor(view, at), spot->uv, color.WithAlpha(std::min(1.0f, a)),
                   BlendMode::Additive, spot->imageBounds);
    }
}

}  // namespace

// Colours multiply, so applying a material twice tints twice. Effect amounts keep the stronger
// value, and the tint is replaced only by a material that freezes, which preserves an earlier one
// otherwise.
void SpriteLook::Apply(const Material& m) {
    color = color * m.color;
    frozenOverlay = std::max(frozenOverlay, m.frozenOverlay);
    frozenFrost = std::max(frozenFrost, m.frozenFrost);
    if (m.frozenOverlay > 0 || m.frozenFrost > 0) frozenTint = m.frozenTint;
    burnAmount = std::max(burnAmount, m.burnAmount);
}

// Returns 1 up to a burn of 0.7, then eases smoothly to 0 at 1; 0.85 gives t = 0.5 and a
// visibility of 0.5.
float SpriteLook::BurnVisibility(float burnAmount) {
    float t = Mathf::Clamp01((burnAmount - 0.7f) / 0.3f);
    return 1 - t * t * (3 - 2 * t);
}

SpritePlacement SpritePlacement::FromTransform(const Transform& t, bool flipX, bool flipY) {
    SpritePlacement p;
    Vector3 pos = t.position();
    Quaternion q = t.rotation();
    Vector3 s = t.lossyScale();
    // The flip enters before the rotation, so the sprite mirrors about its pivot along its own
    // axes. Dropping z afterwards means a tilt out of the plane shows as a shortened axis.
    Vector3 right = q * Vector3(s.x * (flipX ? -1.0f : 1.0f), 0, 0);
    Vector3 up = q * Vector3(0, s.y * (flipY ? -1.0f : 1.0f), 0);
    p.origin = Vector2(pos.x, pos.y);
    p.axisX = Vector2(right.x, right.y);
    p.axisY = Vector2(up.x, up.y);
    return p;
}

void SpriteDrawer::EmitPlain(DrawList& list, const WorldView& view, const Sprite& sprite, const SpritePlacement& pl,
                             Color color, BlendMode blend) {
    // The longer axis picks the level, so a stretched sprite gets enough detail in its more
    // magnified direction.
    float scale = std::max(pl.axisX.magnitude(), pl.axisY.magnitude());
    const SpriteLevel* level = sprite.LevelFor(view.pixelsPerUnit * scale);
    if (!level || !level->texture) return;
    EmitRegion(list, level->texture, sprite, MapFor(view, pl), sprite.uv, sprite.tint * color, blend, sprite.imageBounds);
}

bool SpriteDrawer::OffScreen(const WorldView& view, const Sprite& sprite, const SpritePlacement& pl) {
    // A circle around the picture's centre stands in for the exact outline, so rotation needs no
    // care. Its radius uses the full diagonal, not half, plus the shadow offset, so the test errs
    // towards drawing: size (3, 4) without shadow at 100 pixels per unit reaches 500 pixels.
    float reach = (sprite.size.magnitude() + sprite.shadowOffset.magnitude()) *
                  std::max(pl.axisX.magnitude(), pl.axisY.magnitude()) * view.pixelsPerUnit;
    Vector2 pivotShift((0.5f - sprite.pivot.x) * sprite.size.x, (0.5f - sprite.pivot.y) * sprite.size.y);
    Vector2 c = view.ToScreen(pl.origin + pl.axisX * pivotShift.x + pl.axisY * pivotShift.y);
    return c.x + reach < 0 || c.y + reach < 0 || c.x - reach > view.screenWidth || c.y - reach > view.screenHeight;
}

void SpriteDrawer::Emit(DrawList& list, const WorldView& view, const Sprite& sprite, const SpritePlacement& pl,
                        const SpriteLook& look, double time) {
    float scale = std::max(pl.axisX.magnitude(), pl.axisY.magnitude());
    const SpriteLevel* level = sprite.LevelFor(view.pixelsPerUnit * scale);
    if (!level || !level->texture) return;
    TextureId tex = level->texture;
    ScreenMap map = MapFor(view, pl);

    float burn = Mathf::Clamp01(look.burnAmount);
    // Despite its name, gone is the share still visible: 1 before the fade and 0 at the end.
    float gone = SpriteLook::BurnVisibility(burn);
    Color base = sprite.tint * look.color;
    // Charring is full from a burn of about 0.56. At 0.25 it is 0.45, which moves the colour 27%
    // towards the grey. The target reuses base.a so that mixing leaves alpha to the fade below.
    float charring = Mathf::Clamp01(burn * 1.8f);
    if (burn > 0) base = Color::Lerp(base, Color(0.35f, 0.3f, 0.28f, base.a), charring * 0.6f);
    base.a *= gone;

    if (look.shadow && sprite.shadowAlpha > 0 && sprite.shadowUv.width > 0) {
        // The offset is scaled but not rotated, so shadows fall in the same world direction
        // however the sprite turns.
        Vector2 offset = sprite.shadowOffset * scale;
        Color shade(0, 0, 0, sprite.shadowAlpha * look.color.a * gone);
        // The band alone is right only when the shape itself hides the rest, i.e. when it is opaque.
        if (!sprite.edgeLoop.empty() && base.a >= 0.999f)
            EmitEdgeShadow(list, tex, sprite, pl, view, offset, shade);
        else
            EmitRegion(list, tex, sprite, MapFor(view, pl, offset), sprite.shadowUv, shade, BlendMode::Alpha,
                       sprite.shadowBounds);
    }
    // The 0.999 limit must match the one that chose the band shadow: a see-through shape drawn
    // over the band would reveal the gap in its middle.
    EmitRegion(list, tex, sprite, map, sprite.uv, base, BlendMode::Alpha, sprite.imageBounds, base.a >= 0.999f);

    if (look.frozenOverlay > 0) {
        // Ice over the colour: blend toward the tint, then lift it as light through ice would.
        float strength = Mathf::Clamp01(look.frozenOverlay);
        // The flat ice saturates before the overlay does: at 0.5 its alpha factor is 0.9, while
        // the additive glow below uses 0.225 of the tint.
        Color ice = look.frozenTint.WithAlpha(Mathf::Clamp01(strength * 1.8f) * look.color.a * gone);
        // The white mask (the shadow region) gives a flat ice colour whatever the picture's own colours.
        bool mask = sprite.shadowUv.width > 0;
        EmitRegion(list, tex, sprite, map, mask ? sprite.shadowUv : sprite.uv, ice, BlendMode::Alpha, sprite.imageBounds);
        Color glow = (look.frozenTint * (strength * 0.45f)).WithAlpha(look.color.a * gone);
        EmitRegion(list, tex, sprite, map, sprite.uv, glow, BlendMode::Additive, sprite.imageBounds);
    }
    if (look.frozenFrost > 0) {
        // Only the rim depends on an edge region; the sparkles are drawn without one too. At a
        // frost of 0.25 the rim factor is 0.55 and the sparkle strength 0.5, before alpha and
        // fade.
        if (sprite.edgeUv.width > 0) {
            Color frost = Color::Lerp(look.frozenTint, Color::white(), 0.6f);
            frost.a = Mathf::Clamp01(look.frozenFrost * 2.2f) * look.color.a * gone;
            EmitRegion(list, tex, sprite, map, sprite.edgeUv, frost, BlendMode::Alpha, sprite.imageBounds);
        }
        EmitSpots(list, view, sprite, pl, "sparkle", Color::white(), 0.5f,
                  Mathf::Clamp01(look.frozenFrost * 2) * look.color.a * gone, time);
    }
    if (burn > 0) {
        // Char over the picture's own colours, through the white mask when there is one.
        bool mask = sprite.shadowUv.width > 0;
        Color soot(0.12f, 0.09f, 0.08f, charring * (mask ? 0.8f : 0.0f) * look.color.a * gone);
        if (mask) EmitRegion(list, tex, sprite, map, sprite.shadowUv, soot, BlendMode::Alpha, sprite.imageBounds);
        // The product of the sines stays within -1 and 1, so flicker runs from 0.6 to 1. Two
        // unrelated speeds keep the pulse from looking regular. The glow reaches full strength at
        // a burn of 0.2, well before the fade starts.
        float flicker = 0.8f + 0.2f * static_cast<float>(std::sin(time * 13.0) * std::sin(time * 7.3 + 1.0));
        float glow = Mathf::Clamp01(burn * 5) * flicker * gone;
        Color ember(1, 0.5f, 0.12f);
        if (sprite.edgeUv.width > 0)
            EmitRegion(list, tex, sprite, map, sprite.edgeUv, ember.WithAlpha(glow * look.color.a),
                       BlendMode::Additive, sprite.imageBounds);
        EmitRegion(list, tex, sprite, map, sprite.uv, Color(0.9f, 0.28f, 0.05f, burn * 0.2f * flicker * gone),
                   BlendMode::Additive, sprite.imageBounds);
        EmitSpots(list, view, sprite, pl, "particle", Color(1, 0.45f, 0.1f), 0.7f, glow, time * 1.7);
    }
}

}  // namespace engine
