/*
 * Builds and drives the popup that presents a single spin prize. Create draws six prize views on
 * one spot and hides them; a Setup call then clears the previous state and turns one view on, so
 * two prizes can't overlap. For the three currencies it also raises a flag and hands the quantity
 * to GameManager, and Close reads those flags to start the matching flight. Skins raise no flag
 * and so get no flight. Setup has to run before Close, and isRewardIAP, which the caller sets,
 * decides whether Close goes on to the offer wheel.
 */
#include "meta/PopupSpinRewards.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/BgSkinScriptable.h"
#include "foundation/GameManager.h"
#include "meta/OfferKit.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"

using namespace HomeLeastPopupKit;

// Clears the three flight flags along with the views, so a ticket prize followed by a skin prize
// doesn't fly tickets on Close. isRewardIAP is left as it is, so the caller may set it before or
// after a Setup call.
void PopupSpinRewards::ResetRewards() {
    isTicket = isSilverTicket = isGoldenScrew = false;
    for (auto* go : {ticketGO.get(), silverTicketGO.get(), goldenScrewGO.get(), screwGO.get(), baseplateGO.get(),
                     backgroundGO.get()})
        if (go) go->SetActive(false);
}

// The quantity is shown here, 3 as "x3", and kept as the count for the flight; the player's
// balance isn't changed by this method.
void PopupSpinRewards::SetupTicket(int quantity) {
    ResetRewards();
    if (ticketGO) ticketGO->SetActive(true);
    if (ticketQuantity) ticketQuantity->SetText("x" + std::to_string(quantity));
    // Has to follow ResetRewards, which would wipe the flag again.
    isTicket = true;
    if (GameManager* game = GameManager::Get()) game->ticketCount = quantity;
}

void PopupSpinRewards::SetupSilverTicket(int quantity) {
    ResetRewards();
    if (silverTicketGO) silverTicketGO->SetActive(true);
    if (silverTicketQuantity) silverTicketQuantity->SetText("x" + std::to_string(quantity));
    isSilverTicket = true;
    if (GameManager* game = GameManager::Get()) game->silverTicketCount = quantity;
}

void PopupSpinRewards::SetupGoldenScrew(int quantity) {
    ResetRewards();
    if (goldenScrewGO) goldenScrewGO->SetActive(true);
    if (goldenScrewQuantity) goldenScrewQuantity->SetText("x" + std::to_string(quantity));
    isGoldenScrew = true;
    if (GameManager* game = GameManager::Get()) game->goldenScrewCount = quantity;
}

void PopupSpinRewards::SetupScrew(const std::string& sprite) {
    ResetRewards();
    if (screwGO) screwGO->SetActive(true);
    if (screwImg) screwImg->SetSprite(sprite);
}

void PopupSpinRewards::SetupBaseplate(const std::string& sprite) {
    ResetRewards();
    if (baseplateGO) baseplateGO->SetActive(true);
    if (baseplateImg) baseplateImg->SetSprite(sprite);
}

void PopupSpinRewards::SetupBackground(const BgSkinData& background) {
    ResetRewards();
    if (backgroundGO) backgroundGO->SetActive(true);
    if (backgroundImg) {
        backgroundImg->SetSprite(background.bgSpr);
        backgroundImg->color = background.colorBG;
    }
    // The pattern sits inside the background image but has its own active state: a background
    // without a pattern must switch it off, or the pattern of an earlier background would stay
    // visible.
    if (backgroundPatternImg) {
        backgroundPatternImg->gameObject()->SetActive(!background.bgPatternSpr.empty());
        if (!background.bgPatternSpr.empty()) backgroundPatternImg->SetSprite(background.bgPatternSpr);
    }
}

// The can-fly flags go up before the routing and the AutoFly calls, so both run with the flags
// already set. Without a GameManager the flights are skipped, but the popup still closes.
void PopupSpinRewards::Close() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    GameManager* game = GameManager::Get();
    if (game) {
        if (isTicket) game->canTicketFly = true;
        if (isSilverTicket) game->canSilverTicketFly = true;
        if (isGoldenScrew) game->canGoldenScrewFly = true;
        OfferKit::RouteFliesHome();
        if (isTicket) game->AutoFly();
        if (isSilverTicket) game->AutoFlySilverTicket();
        if (isGoldenScrew) game->AutoFlyGoldenScrew();
    }
    // After a free spin the offer wheel opens next. A bought spin must have isRewardIAP set to
    // true, since the default of false would lead back to the offer wheel.
    if (!isRewardIAP)
        if (FormHome* home = Home()) home->OpenPopupSpinIAP();
    Hide();
}

PopupSpinRewards* PopupSpinRewards::Create(engine::Transform* parent) {
    auto* popup =
        Build<PopupSpinRewards>(parent, "PopupSpinRewards", "spin_rewards_title", "spin_rewards_body", "gift");
    engine::Transform* p = popup->panel.get();
    // Creates one currency view and writes its root and amount text into the fields passed by
    // reference. The amount stays empty until a Setup call fills it.
    auto currency = [&](const char* name, RewardType type, engine::Ref<engine::GameObject>& go,
                        engine::Ref<engine::Text>& amount) {
        engine::RectTransform* root = engine::UIFactory::CreateRect(p, name, {0, -170}, {400, 240});
        GameUI::Icon(root->transform(), "Icon", OfferKit::IconOf(type), {0, 40}, 140, OfferKit::ColorOf(type));
        amount = GameUI::Number(root->transform(), "Amount", "", 60, {0, -90}, {300, 80}, engine::UIStyle::TEXT_DARK);
        go = root->gameObject();
    };
    currency("Ticket", RewardType::TICKET, popup->ticketGO, popup->ticketQuantity);
    currency("SilverTicket", RewardType::SILVER_TICKET, popup->silverTicketGO, popup->silverTicketQuantity);
    currency("GoldenScrew", RewardType::GOLDEN_SCREW, popup->goldenScrewGO, popup->goldenScrewQuantity);
    auto item = [&](const char* name, engine::Ref<engine::GameObject>& go, engine::Ref<engine::Image>& image) {
        image = engine::UIFactory::CreateImage(p, name, {0, -170}, {260, 260});
        image->raycastTarget = false;
        go = image->gameObject();
    };
    item("Screw", popup->screwGO, popup->screwImg);
    item("Baseplate", popup->baseplateGO, popup->baseplateImg);
    item("Background", popup->backgroundGO, popup->backgroundImg);
    // Being a child of the background image, the pattern disappears with it and needs no entry of
    // its own in ResetRewards. The 0.35 alpha lets the background colour show through.
    popup->backgroundPatternImg = engine::UIFactory::CreateImage(popup->backgroundImg->transform(), "Pattern", {0, 0},
                                                                 {260, 260}, engine::Color(1, 1, 1, 0.35f));
    popup->backgroundPatternImg->raycastTarget = false;
    // The views were created active and on top of each other, so they are hidden before the first
    // Setup call.
    popup->ResetRewards();
    GameUI::OnClick(GameUI::Button(p, "Claim", "claim", {0, -440}, {440, 140}, engine::UIStyle::PRIMARY),
                    engine::Ref<PopupSpinRewards>(popup), &PopupSpinRewards::Close);
    return popup;
}
