#pragma once

#include <string>

#include "engine/core/Math.h"
#include "foundation/RewardTypes.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

// The battle pass's shared look: reward glyphs and colours, bars, overlays and the pop-in.
namespace BattlePassLook {

inline constexpr engine::Color WOOD{0.93f, 0.62f, 0.3f, 1};
inline constexpr engine::Color MASTER{0.98f, 0.72f, 0.16f, 1};
inline constexpr engine::Color TRACK{0.2f, 0.22f, 0.33f, 0.22f};
inline constexpr engine::Color NAVY{0.13f, 0.16f, 0.3f, 1};

// The glyph and colour of a currency; an empty glyph for any other reward type.
std::string GlyphOf(RewardType type);
engine::Color ColorOf(RewardType type);

// A horizontal bar: a dark track and a filled image on it (returned).
engine::Image* Bar(engine::Transform* parent, const std::string& name, engine::Vector2 position, engine::Vector2 size,
                   engine::Color fill);
// An inactive full-screen layer with its own dim and a cream panel (returned), faded by a canvas group
// on the layer.
engine::Image* Overlay(engine::Transform* parent, const std::string& name, engine::Vector2 panelSize,
                       const std::string& titleTerm, engine::CanvasGroup** group);
// A coloured disc with a glyph.
engine::Image* Disc(engine::Transform* parent, const std::string& name, const std::string& glyph,
                    engine::Vector2 position, float size, engine::Color face);
// A wooden-plate icon, the pass's point.
engine::Image* Plate(engine::Transform* parent, const std::string& name, engine::Vector2 position, float width);
// A red count badge (text returned through `count`), hidden.
engine::GameObject* CountBadge(engine::Transform* parent, engine::Vector2 position, engine::Text** count);
// An empty rect that only marks a place.
engine::RectTransform* Anchor(engine::Transform* parent, const std::string& name, engine::Vector2 position,
                              engine::Vector2 size = {0, 0});

// Scale to 0, then to `peak` over 0.2 s, 0.95 over 0.05 s and 1 over 0.05 s.
void PopIn(engine::Transform* target, float peak = 1.05f);
// Aspect = screen width / screen height, in single precision.
float ScreenAspect();
// Scale 1 at or below 0.5, 0.9 below 0.5625, `wide` from there.
float PanelScale(float aspect, float wide);

}  // namespace BattlePassLook
