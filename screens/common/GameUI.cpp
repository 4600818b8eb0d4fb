/*
 * Builds styled UI pieces on top of UIFactory: callers pass a parent, a place and a size and get
 * back what was made. Translated texts go through LocalizeStringFormatter, while numbers and icon
 * glyphs are written directly. PopupFrame and PlayShow are tied by two strings: the first makes a
 * child "Panel" whose animator has a "show" state, and the second looks both up by name, so they
 * must change together.
 */
#include "screens/common/GameUI.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/LocalizeStringFormatter.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;
using engine::Vector2;

int GameUI::ShownNumber(const engine::Text* text) {
    if (!text) return 0;
    const std::string& shown = text->text();
    int value = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    // The whole text must be a number that fits an int: "12" gives 12, while "3/5", "1,200", an
    // empty text and an overflowing value give 0.
    if (error != std::errc() || end != shown.data() + shown.size()) return 0;
    return value;
}

engine::Image* GameUI::Pill(engine::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                            Color color) {
    // A corner radius of half the height makes the ends half circles: a pill 60 high gets 30.
    engine::Image* pill = UIFactory::CreateImage(parent, name, position, size, color, size.y * 0.5f);
    pill->borderColor = Color(1, 1, 1, 0.22f);
    pill->borderWidth = 4;
    pill->shadowColor = Color(0, 0, 0, 0.25f);
    pill->shadowOffset = {0, -6};
    pill->shadowSoftness = 10;
    return pill;
}

engine::Text* GameUI::Icon(engine::Transform* parent, const std::string& name, const std::string& icon,
                           Vector2 position, float size, Color color) {
    // The box is 1.3 times the glyph size, so size 60 gets 78 by 78 and the glyph has room around
    // it.
    engine::Text* glyph = UIFactory::CreateText(parent, name, engine::Icons::Glyph(icon), static_cast<int>(size),
                                                position, {size * 1.3f, size * 1.3f}, color,
                                                engine::TextAnchor::MiddleCenter);
    glyph->iconFont = true;
    glyph->richText = false;
    glyph->wrap = false;
    glyph->shadowColor = UIStyle::TEXT_SHADOW;
    glyph->shadowOffset = {0, -3};
    return glyph;
}

engine::Text* GameUI::Label(engine::Transform* parent, const std::string& name, const std::string& term,
                            int fontSize, Vector2 position, Vector2 size, Color color, bool bold,
                            const std::string& param) {
    // Created empty, because Attach below writes the translated text.
    engine::Text* text = UIFactory::CreateText(parent, name, "", fontSize, position, size, color,
                                               engine::TextAnchor::MiddleCenter, bold);
    text->bestFit = true;
    // Best fit may shrink to half the size but not below 16: 48 can go down to 24, and 20 only to
    // 16.
    text->minFontSize = std::max(16, fontSize / 2);
    // Only near-white text gets the shadow: all three channels must be above 0.8.
    if (color.r > 0.8f && color.g > 0.8f && color.b > 0.8f) {
        text->shadowColor = UIStyle::TEXT_SHADOW;
        text->shadowOffset = {0, -4};
    }
    LocalizeStringFormatter::Attach(text, term, param);
    return text;
}

engine::Text* GameUI::Number(engine::Transform* parent, const std::string& name, const std::string& value,
                             int fontSize, Vector2 position, Vector2 size, Color color) {
    engine::Text* text = UIFactory::CreateText(parent, name, value, fontSize, position, size, color,
                                               engine::TextAnchor::MiddleCenter, true);
    text->wrap = false;
    text->richText = false;
    text->shadowColor = UIStyle::TEXT_SHADOW;
    text->shadowOffset = {0, -4};
    return text;
}

engine::Button* GameUI::Button(engine::Transform* parent, const std::string& name, const std::string& term,
                               Vector2 position, Vector2 size, Color face, const std::string& icon) {
    engine::Button* button = UIFactory::CreateButton(parent, name, "", position, size, face);
    engine::Transform* t = button->transform();
    // The caption is the factory's child named "Label"; without it neither the icon nor the term
    // is added.
    auto* label = t->Find("Label") ? t->Find("Label")->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (label) {
        if (!icon.empty()) {
            // For a 300 by 100 button the icon size is 46 and its centre is at x = -94. The label
            // moves right by 32.2 and narrows to 174.8, so its left edge at -55.2 clears the
            // icon's box, which ends at -64.1.
            float iconSize = std::min(size.y * 0.46f, 60.0f);
            Icon(t, "Icon", icon, {-size.x * 0.5f + iconSize + 10, 2}, iconSize, UIStyle::TEXT_LIGHT);
            auto* rect = engine::RectTransform::Of(label->transform());
            rect->SetAnchoredPosition({iconSize * 0.7f, 2});
            rect->SetSizeDelta({size.x - iconSize * 2.2f - 24, size.y - 8});
        }
        LocalizeStringFormatter::Attach(label, term);
    }
    return button;
}

GameUI::Frame GameUI::PopupFrame(engine::Transform* parent, const std::string& name, Vector2 panelSize,
                                 const std::string& titleTerm) {
    Frame frame;
    engine::RectTransform* root = UIFactory::CreateRect(parent, name, {0, 0}, {0, 0});
    // Stretching replaces the zero size given above, so the root fills its parent.
    root->Stretch();
    frame.root = root->gameObject();
    UIFactory::CreateDim(root->transform());
    frame.panel = UIFactory::CreatePanel(root->transform(), "Panel", {0, 0}, panelSize);
    engine::Transform* panel = frame.panel->transform();
    // The ribbon's centre sits 10 below the panel's top edge, so with a height of 132 it rises 56
    // above the panel. Its width is the panel's less 60, up to 760.
    engine::Image* ribbon = UIFactory::CreateImage(panel, "Ribbon", {0, panelSize.y * 0.5f - 10},
                                                   {std::min(panelSize.x - 60, 760.0f), 132}, UIStyle::HEADER, 40);
    ribbon->shadowColor = UIStyle::Darker(UIStyle::HEADER, 0.7f);
    ribbon->shadowOffset = {0, -10};
    ribbon->shadowSoftness = 2;
    ribbon->raycastTarget = false;
    // Both width limits take effect at a panel width of 820, so the title stays 60 narrower than
    // the ribbon at each size.
    frame.title = Label(ribbon->transform(), "Title", titleTerm, UIStyle::TITLE_SIZE, {0, 4},
                        {std::min(panelSize.x - 120, 700.0f), 110}, UIStyle::TEXT_LIGHT);
    auto* animator = frame.panel->gameObject()->AddComponent<engine::UIAnimator>();
    // Unscaled time lets the popup animate while the game's time scale is 0.
    animator->updateMode = engine::UIAnimator::UpdateMode::UnscaledTime;
    animator->AddState("show", engine::UIMotion::PopIn, 0.3f);
    return frame;
}

// Expects the root of a PopupFrame; a null root, or one without the panel or its animator, is
// silently ignored.
void GameUI::PlayShow(engine::GameObject* root) {
    if (!root) return;
    engine::Transform* panel = root->transform()->Find("Panel");
    auto* animator = panel ? panel->gameObject()->GetComponent<engine::UIAnimator>() : nullptr;
    if (animator) animator->Play("show");
}

// The button must not be null. The action is added as a listener, not set as the only one.
void GameUI::OnClick(engine::Button* button, std::function<void()> action) {
    button->onClick.AddListener(std::move(action));
}
