/*
 * Builds the small UI pieces that the pass screens share and holds the pop-in animation and the
 * screen-shape scaling. The builders derive radii, borders and inner sizes from the size they are
 * given, so a piece keeps its proportions at another size. Overlay and CountBadge come back
 * inactive, and their callers switch them on. ScreenAspect feeds PanelScale, which turns the
 * aspect into one of three scales.
 */
#include "battlepass/BattlePassLook.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/GameUI.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;
using engine::Vector2;

namespace BattlePassLook {

// Both ticket types share a glyph and are told apart by ColorOf. The empty result suits Disc,
// which adds no icon for an empty glyph.
std::string GlyphOf(RewardType type) {
    switch (type) {
        case RewardType::TICKET:
        case RewardType::SILVER_TICKET: return "ticket";
        case RewardType::GOLDEN_SCREW: return "gear";
        default: return "";
    }
}

Color ColorOf(RewardType type) {
    switch (type) {
        case RewardType::TICKET: return GameUI::TICKET_COLOR;
        case RewardType::SILVER_TICKET: return GameUI::SILVER_COLOR;
        case RewardType::GOLDEN_SCREW: return GameUI::GOLD_COLOR;
        default: return UIStyle::TEXT_DARK;
    }
}

// A corner radius of half the height gives round ends. The fill is 12 smaller each way, leaving a
// margin of 6 per side that clears the border of 4: a 480 by 58 track holds a 468 by 46 fill. It
// starts at 0, and since the fill is what is returned, callers set fillAmount on it directly.
engine::Image* Bar(engine::Transform* parent, const std::string& name, Vector2 position, Vector2 size, Color fill) {
    engine::Image* track = UIFactory::CreateImage(parent, name, position, size, Color(0.12f, 0.14f, 0.26f, 0.85f),
                                                  size.y * 0.5f);
    track->borderColor = Color(1, 1, 1, 0.6f);
    track->borderWidth = 4;
    track->raycastTarget = false;
    engine::Image* bar = UIFactory::CreateImage(track->transform(), "Fill", {0, 0}, {size.x - 12, size.y - 12}, fill,
                                                (size.y - 12) * 0.5f);
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->fillAmount = 0;
    bar->bottomTint = Color(0.82f, 0.82f, 0.82f, 1);
    bar->raycastTarget = false;
    return bar;
}

engine::Image* Overlay(engine::Transform* parent, const std::string& name, Vector2 panelSize,
                       const std::string& titleTerm, engine::CanvasGroup** group) {
    // The zero size doesn't matter, as Stretch makes the layer follow its parent.
    engine::RectTransform* layer = UIFactory::CreateRect(parent, name, {0, 0}, {0, 0});
    layer->Stretch();
    auto* canvasGroup = layer->gameObject()->AddComponent<engine::CanvasGroup>();
    // The layer starts both transparent and inactive, so a caller has to activate it and then
    // raise this alpha. Passing null for `group` is allowed when the caller doesn't need the
    // handle.
    canvasGroup->alpha = 0;
    if (group) *group = canvasGroup;
    UIFactory::CreateDim(layer->transform(), "Dim");
    engine::Image* panel = UIFactory::CreatePanel(layer->transform(), "Panel", {0, 0}, panelSize);
    // The ribbon is centred 10 below the panel's top edge and is 124 high, so it overlaps the
    // edge. Its width is capped: a panel 900 wide gets 700, one 600 wide gets 520.
    engine::Image* ribbon = UIFactory::CreateImage(panel->transform(), "Ribbon", {0, panelSize.y * 0.5f - 10},
                                                   {std::min(panelSize.x - 80, 700.0f), 124}, UIStyle::HEADER, 40);
    ribbon->shadowColor = UIStyle::Darker(UIStyle::HEADER, 0.7f);
    ribbon->shadowOffset = {0, -10};
    ribbon->shadowSoftness = 2;
    ribbon->raycastTarget = false;
    GameUI::Label(ribbon->transform(), "Title", titleTerm, 58, {0, 4}, {std::min(panelSize.x - 140, 640.0f), 104},
                  UIStyle::TEXT_LIGHT);
    layer->gameObject()->SetActive(false);
    return panel;
}

// At size 130 the radius is 65, the border 6.5 and the glyph 67.6. Below size 60 the border would
// fall under 3, so the floor takes over.
engine::Image* Disc(engine::Transform* parent, const std::string& name, const std::string& glyph, Vector2 position,
                    float size, Color face) {
    engine::Image* disc = UIFactory::CreateImage(parent, name, position, {size, size}, face, size * 0.5f);
    disc->borderColor = Color(1, 1, 1, 0.85f);
    disc->borderWidth = std::max(3.0f, size * 0.05f);
    disc->shadowColor = UIStyle::PANEL_SHADOW;
    disc->shadowOffset = {0, -6};
    disc->raycastTarget = false;
    if (!glyph.empty()) GameUI::Icon(disc->transform(), "Icon", glyph, {0, 0}, size * 0.52f, UIStyle::TEXT_LIGHT);
    return disc;
}

// Everything scales with the width: at 90 the plate is 37.8 high with a radius of 18.9, and its
// two screws are 18 across, 27 to either side of the centre.
engine::Image* Plate(engine::Transform* parent, const std::string& name, Vector2 position, float width) {
    engine::Image* plate = UIFactory::CreateImage(parent, name, position, {width, width * 0.42f}, WOOD, width * 0.21f);
    plate->SetSprite("wood");
    plate->color = WOOD;
    plate->borderColor = Color(0.62f, 0.36f, 0.16f, 1);
    plate->borderWidth = std::max(2.0f, width * 0.045f);
    plate->shadowColor = Color(0.05f, 0.05f, 0.1f, 0.3f);
    plate->shadowOffset = {0, -5};
    plate->raycastTarget = false;
    for (float x : {-0.3f, 0.3f}) {
        engine::Image* screw = UIFactory::CreateImage(plate->transform(), "Screw", {x * width, 0},
                                                      {width * 0.2f, width * 0.2f});
        screw->SetSprite("screw");
        screw->raycastTarget = false;
    }
    return plate;
}

// Hidden with the text "0" until the caller sets a number and activates it; `count` may be null.
engine::GameObject* CountBadge(engine::Transform* parent, Vector2 position, engine::Text** count) {
    engine::Image* dot = UIFactory::CreateImage(parent, "Noti", position, {64, 56}, UIStyle::DANGER, 28);
    dot->borderColor = UIStyle::TEXT_LIGHT;
    dot->borderWidth = 4;
    dot->raycastTarget = false;
    engine::Text* text = GameUI::Number(dot->transform(), "Count", "0", 32, {0, 1}, {60, 50}, UIStyle::TEXT_LIGHT);
    if (count) *count = text;
    dot->gameObject()->SetActive(false);
    return dot->gameObject();
}

engine::RectTransform* Anchor(engine::Transform* parent, const std::string& name, Vector2 position, Vector2 size) {
    return UIFactory::CreateRect(parent, name, position, size);
}

// Kills running tweens first, as a pop-in started during another would leave two sequences writing
// one scale. A null target is ignored.
void PopIn(engine::Transform* target, float peak) {
    if (!target) return;
    engine::Tween::Kill(target);
    target->SetLocalScale({0, 0, 1});
    engine::Tween::NewSequence(target)
        .Append(engine::Tween::Scale(target, peak, 0.2f))
        .Append(engine::Tween::Scale(target, 0.95f, 0.05f))
        .Append(engine::Tween::Scale(target, 1.0f, 0.05f));
}

// Returns 0 when the height is not positive, which avoids the division and which PanelScale maps
// to scale 1.
float ScreenAspect() {
    const int height = engine::Renderer::screenHeight();
    if (height <= 0) return 0;
    return static_cast<float>(engine::Renderer::screenWidth()) / static_cast<float>(height);
}

// A 1080 by 2400 screen (0.45) gets 1, 1080 by 2000 (0.54) gets 0.9, and 1080 by 1920 is exactly
// 0.5625 and gets `wide`.
float PanelScale(float aspect, float wide) {
    if (aspect <= 0.5f) return 1;
    if (aspect < 0.5625f) return 0.9f;
    return wide;
}

}  // namespace BattlePassLook
