/*
 * Shows the name and picture of a screw skin and leads back to where the player came from. Setup
 * must be given the skin's id to fill in both. On closing, either the popup stored in prevGo
 * returns or, if there is none, the waiting rewards fly on the home screen.
 */
#include "meta/PopupDailySkin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "meta/OfferKit.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/UIFeedback.h"

void PopupDailySkin::Setup(int id) {
    screwID = id;
    const GameConfig* config = GameConfig::Get();
    if (skinName && config) skinName->SetAllParam("", config->GetScrewData(id).screwName);
    SetupAnim(id);
}

// Sprite and tint both come from the skin's config entry, so they have to be set together; without
// an image or config the old look stays.
void PopupDailySkin::SetupAnim(int id) {
    const GameConfig* config = GameConfig::Get();
    if (!screwSkinAnim || !config) return;
    const ScrewSkinData& skin = config->GetScrewData(id);
    screwSkinAnim->SetSprite(skin.screwSpr);
    screwSkinAnim->color = skin.balloonColor;
}

void PopupDailySkin::Continue() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    Close();
}

// With prevGo set, the rewards are left alone and that object is shown again. The reference is
// then dropped, so a later showing without a caller does not reopen it.
void PopupDailySkin::Close() {
    if (prevGo) {
        prevGo->SetActive(true);
    } else {
        OfferKit::RouteFliesHome();
        if (GameManager* game = GameManager::Get()) game->AutoFly();
    }
    prevGo.reset();
    Hide();
}

PopupDailySkin* PopupDailySkin::Create(engine::Transform* parent) {
    auto* popup = Build<PopupDailySkin>(parent, "PopupDailySkin", "new_skin_title", "skin_classic", "star");
    // The frame's body text doubles as the skin's name, so Setup replaces the placeholder text
    // given to Build.
    popup->skinName = popup->bodyText;
    popup->screwSkinAnim = engine::UIFactory::CreateImage(popup->panel.get(), "Skin", {0, -150}, {260, 260});
    popup->screwSkinAnim->raycastTarget = false;
    GameUI::OnClick(
        GameUI::Button(popup->panel.get(), "Continue", "continue", {0, -420}, {440, 140}, engine::UIStyle::PRIMARY),
        engine::Ref<PopupDailySkin>(popup), &PopupDailySkin::Continue);
    return popup;
}
