/*
 * Shows a darkened picture of a locked screw skin with the text on how to get it, and closes on a
 * tap of the OK button. Create builds the panel and wires picture, text and button; Setup then
 * fills them for one skin, so it has to run after Create.
 */
#include "meta/PopupSkinTarget.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/GameConfig.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/UIFeedback.h"

void PopupSkinTarget::Setup(int screwID, int levelTarget, const std::string& targetText) {
    SetupSkinImg(screwID);
    // A target of 0 or less passes an empty level, leaving the text without a number.
    if (screwTarget) screwTarget->SetAllParam(levelTarget > 0 ? std::to_string(levelTarget) : "", targetText);
}

void PopupSkinTarget::SetupSkinImg(int screwID) {
    const GameConfig* config = GameConfig::Get();
    if (!screwSkinImg || !config) return;
    const ScrewSkinData& skin = config->GetScrewData(screwID);
    screwSkinImg->SetSprite(skin.screwSpr);
    const engine::Color c = skin.balloonColor;
    // Each channel drops to 55 percent, so 0.8 becomes 0.44, while alpha stays at 1.
    screwSkinImg->color = engine::Color(c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1);  // shaded: still locked
}

void PopupSkinTarget::Continue() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    Close();
}

PopupSkinTarget* PopupSkinTarget::Create(engine::Transform* parent) {
    auto* popup = Build<PopupSkinTarget>(parent, "PopupSkinTarget", "skin_locked_title", "unlock_at_level_x", "lock");
    // The body text made by Build doubles as the target text that Setup fills.
    popup->screwTarget = popup->bodyText;
    popup->screwSkinImg = engine::UIFactory::CreateImage(popup->panel.get(), "Skin", {0, -150}, {240, 240});
    popup->screwSkinImg->raycastTarget = false;
    GameUI::OnClick(
        GameUI::Button(popup->panel.get(), "Continue", "ok", {0, -420}, {440, 140}, engine::UIStyle::PRIMARY),
        engine::Ref<PopupSkinTarget>(popup), &PopupSkinTarget::Continue);
    return popup;
}
