/*
 * Builds the level flow's one-button popups from one shared panel and gives them their different
 * ways on. Each Create supplies texts and an icon to Build, which leaves the popup hidden until
 * something activates it. The button calls the virtual Close, and there the types part: one starts
 * the count, one changes the scene, some release the board and one only hides itself.
 */
#include "screens/game/GameLeastPopups.h"

#include "board/GamePlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/GameUI.h"
#include "screens/game/FormGame.h"
#include "screens/game/GameScreenLinks.h"
#include "screens/game/PopupBooster.h"

using engine::UIStyle;

// The template body is in this source and not in the header, so the Create functions that use it
// are kept here too.
template <class T>
T* GameLeastPopup::Build(engine::Transform* parent, const std::string& name, const std::string& titleTerm,
                         const std::string& bodyTerm, const std::string& icon, const std::string& buttonTerm) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, name, {860, 820}, titleTerm);
    T* popup = frame.root->AddComponent<T>();
    popup->popupGO = frame.root;
    engine::Transform* panel = frame.panel->transform();
    engine::Image* disc = engine::UIFactory::CreateImage(panel, "Picture", {0, 160}, {250, 250},
                                                         engine::Color(0.99f, 0.84f, 0.62f, 1), 125);
    disc->raycastTarget = false;
    GameUI::Icon(disc->transform(), "Icon", icon, {0, 0}, 140, UIStyle::HEADER);
    GameUI::Label(panel, "Body", bodyTerm, UIStyle::BODY_SIZE, {0, -60}, {760, 120}, UIStyle::TEXT_DARK, false);
    engine::Ref<T> self(popup);
    GameUI::Button(panel, "Continue", buttonTerm, {0, -260}, {520, 150}, UIStyle::PRIMARY)->onClick.AddListener([self] {
        if (self) self->Close();
    });
    frame.root->SetActive(false);
    return popup;
}

void GameLeastPopup::OnEnable() {
    if (popupGO) popupGO->SetActive(true);
    GameUI::PlayShow(gameObject());
}

void GameLeastPopup::Close() {
    GameScreenLinks::Click();
    if (popupGO) popupGO->SetActive(false);
    if (prevGO) {
        engine::GameObject* back = prevGO.get();
        prevGO.reset();
        back->SetActive(true);
    }
}

void GameLeastPopup::ReleaseBoard() {
    // PopupRating and PopupSkipAds hide themselves before they get here, so this check concerns
    // the popups that remain open.
    FormGame* form = FormGame::Current();
    // Another popup still holds the board: it lets it go when it closes.
    if (form && form->AnyLevelPopupOpen()) return;
    if (GamePlay::instance) GamePlay::instance->blockPlay = false;
    if (form) {
        form->isBlockPlay = false;
        form->ResumeGame();
    }
}

// Hides the panel first, then hands over to the form's own count instead of going through
// ReleaseBoard.
void PopupStartBooster::Close() {
    GameLeastPopup::Close();
    if (FormGame* form = FormGame::Current()) form->StartCountAfterPopup();
}

PopupStartBooster* PopupStartBooster::Create(engine::Transform* parent) {
    return Build<PopupStartBooster>(parent, "PopupStartBooster", "hard_level", "hard_level_desc", "bolt", "play");
}

// Skips the base close, so the panel stays up during the scene change and prevGO is not shown
// again.
void PopupLevelChest::Close() {
    GameScreenLinks::Click();
    GameScreenLinks::ChangeScene(2);
}

PopupLevelChest* PopupLevelChest::Create(engine::Transform* parent) {
    return Build<PopupLevelChest>(parent, "PopupLevelChest", "level_chest", "level_chest_desc", "gift", "continue");
}

// Has no close of its own: the base one hides it and shows prevGO, and the board gates are not
// touched.
PopupChestPrize* PopupChestPrize::Create(engine::Transform* parent) {
    return Build<PopupChestPrize>(parent, "PopupChestPrize", "level_chest", "level_chest_desc", "gift", "claim");
}

void PopupRating::Close() {
    GameLeastPopup::Close();
    ReleaseBoard();
}

PopupRating* PopupRating::Create(engine::Transform* parent) {
    return Build<PopupRating>(parent, "PopupRating", "rate_us", "review_prompt", "star", "ok");
}

void PopupSkipAds::Close() {
    GameLeastPopup::Close();
    FormGame* form = FormGame::Current();
    if (form && form->isHammerBooster) {
        // The flag is cleared before the hammer is used, so it serves one close only. The return
        // keeps the board release from being scheduled as well.
        form->isHammerBooster = false;
        if (form->popupBooster) form->popupBooster->UseHammer();
        return;
    }
    // ReleaseBoard looks for open popups when the 0.2 seconds are over, so one opened in the
    // meantime keeps the gates shut.
    if (form) engine::Tween::DelayedCall(form, 0.2f, [] { ReleaseBoard(); });
}

PopupSkipAds* PopupSkipAds::Create(engine::Transform* parent) {
    return Build<PopupSkipAds>(parent, "PopupSkipAds", "skip_ads", "skip_ads_desc", "no_ads", "close");
}
