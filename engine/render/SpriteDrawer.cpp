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

ScreenMap MapFor(const WorldView& view, const SpritePlacement& pl, Vector2 worldOffset = Vector2()) {
    ScreenMap m;
    m.origin = view.ToScreen(pl.origin + worldOffset);
    m.ax = Vector2(pl.axisX.x, -pl.axisX.y) * view.pixelsPerUnit;
    m.ay = Vector2(pl.axisY.x, -pl.axisY.y) * view.pixelsPerUnit;
    return m;
}

Rect Region(const Rect& r, Vector2 uv) { return Rect(r.x + uv.x * r.width, r.y + uv.y * r.height, 0, 0); }

// Emits the sprite's mesh (or quad) mapped into one region of its texture.
void EmitRegion(DrawList& list, TextureId texture, const Sprite& sprite, const ScreenMap& map, const Rect& region,
                Color color, BlendMode blend) {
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
        list.AddTriangles(texture, verts.data(), static_cast<int>(verts.size()), sprite.indices.data(),
                          static_cast<int>(sprite.indices.size()), blend);
        return;
    }
    Vector2 lo(-sprite.pivot.x * sprite.size.x, -sprite.pivot.y * sprite.size.y);
    Vector2 hi = lo + sprite.size;
    // Image v runs down, local y up: the top edge (hi.y) takes v = 0.
    const Vector2 corners[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Vertex q[4];
    for (int i = 0; i < 4; ++i) {
        Vector2 s = map(corners[i]);
        Rect t = Region(region, uvs[i]);
        q[i] = {s.x, s.y, color, t.x, t.y};
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles(texture, q, 4, idx, 6, blend);
}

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
        Vector2 world = pl.origin + pl.axisX * (*points)[i].x + pl.axisY * (*points)[i].y;
        float grow = size * (0.6f + a * 0.5f);
        SpritePlacement at{world, Vector2(grow, 0), Vector2(0, grow)};
        EmitRegion(list, level->texture, *spot, MapFor(view, at), spot->uv, color.WithAlpha(std::min(1.0f, a)),
                   BlendMode::Additive);
    }
}

}  // namespace

void SpriteLook::Apply(const Material& m) {
    color = color * m.color;
    frozenOverlay = std::max(frozenOverlay, m.frozenOverlay);
    frozenFrost = std::max(frozenFrost, m.frozenFrost);
    if (m.frozenOverlay > 0 || m.frozenFrost > 0) frozenTint = m.frozenTint;
    burnAmount = std::max(burnAmount, m.burnAmount);
}

float SpriteLook::BurnVisibility(float burnAmount) {
    float t = Mathf::Clamp01((burnAmount - 0.7f) / 0.3f);
    return 1 - t * t * (3 - 2 * t);
}

SpritePlacement SpritePlacement::FromTransform(const Transform& t, bool flipX, bool flipY) {
    SpritePlacement p;
    Vector3 pos = t.position();
    Quaternion q = t.rotation();
    Vector3 s = t.lossyScale();
    Vector3 right = q * Vector3(s.x * (flipX ? -1.0f : 1.0f), 0, 0);
    Vector3 up = q * Vector3(0, s.y * (flipY ? -1.0f : 1.0f), 0);
    p.origin = Vector2(pos.x, pos.y);
    p.axisX = Vector2(right.x, right.y);
    p.axisY = Vector2(up.x, up.y);
    return p;
}

void SpriteDrawer::EmitPlain(DrawList& list, const WorldView& view, const Sprite& sprite, const SpritePlacement& pl,
                             Color color, BlendMode blend) {
    float scale = std::max(pl.axisX.magnitude(), pl.axisY.magnitude());
    const SpriteLevel* level = sprite.LevelFor(view.pixelsPerUnit * scale);
    if (!level || !level->texture) return;
    EmitRegion(list, level->texture, sprite, MapFor(view, pl), sprite.uv, sprite.tint * color, blend);
}

bool SpriteDrawer::OffScreen(const WorldView& view, const Sprite& sprite, const SpritePlacement& pl) {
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
    float gone = SpriteLook::BurnVisibility(burn);
    Color base = sprite.tint * look.color;
    if (burn > 0) {
        float charring = Mathf::Clamp01(burn * 1.8f);
        base = Color::Lerp(base, Color(0.13f, 0.1f, 0.09f, base.a), charring * 0.9f);
    }
    base.a *= gone;

    if (look.shadow && sprite.shadowAlpha > 0 && sprite.shadowUv.width > 0) {
        Vector2 offset = sprite.shadowOffset * scale;
        EmitRegion(list, tex, sprite, MapFor(view, pl, offset), sprite.shadowUv,
                   Color(0, 0, 0, sprite.shadowAlpha * look.color.a * gone), BlendMode::Alpha);
    }
    EmitRegion(list, tex, sprite, map, sprite.uv, base, BlendMode::Alpha);

    if (look.frozenOverlay > 0) {
        // Ice over the colour: blend toward the tint, then lift it as light through ice would.
        float strength = Mathf::Clamp01(look.frozenOverlay);
        Color ice = look.frozenTint.WithAlpha(Mathf::Clamp01(strength * 1.8f) * look.color.a * gone);
        EmitRegion(list, tex, sprite, map, sprite.uv, ice, BlendMode::Alpha);
        Color glow = (look.frozenTint * (strength * 0.45f)).WithAlpha(look.color.a * gone);
        EmitRegion(list, tex, sprite, map, sprite.uv, glow, BlendMode::Additive);
    }
    if (look.frozenFrost > 0) {
        if (sprite.edgeUv.width > 0) {
            Color frost = Color::Lerp(look.frozenTint, Color::white(), 0.6f);
            frost.a = Mathf::Clamp01(look.frozenFrost * 2.2f) * look.color.a * gone;
            EmitRegion(list, tex, sprite, map, sprite.edgeUv, frost, BlendMode::Alpha);
        }
        EmitSpots(list, view, sprite, pl, "sparkle", Color::white(), 0.5f,
                  Mathf::Clamp01(look.frozenFrost * 2) * look.color.a * gone, time);
    }
    if (burn > 0) {
        float flicker = 0.8f + 0.2f * static_cast<float>(std::sin(time * 13.0) * std::sin(time * 7.3 + 1.0));
        float glow = Mathf::Clamp01(burn * 5) * flicker * gone;
        Color ember(1, 0.5f, 0.12f);
        if (sprite.edgeUv.width > 0)
            EmitRegion(list, tex, sprite, map, sprite.edgeUv, ember.WithAlpha(glow * look.color.a),
                       BlendMode::Additive);
        EmitRegion(list, tex, sprite, map, sprite.uv, Color(0.9f, 0.28f, 0.05f, burn * 0.2f * flicker * gone),
                   BlendMode::Additive);
        EmitSpots(list, view, sprite, pl, "particle", Color(1, 0.45f, 0.1f), 0.7f, glow, time * 1.7);
    }
}

}  // namespace engine
