#include "screens/game/PopupPause.h"

#include "board/GamePlay.h"
#include "board/LevelManager.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "screens/common/GameUI.h"
#include "screens/game/FormGame.h"
#include "foundation/UIManager.h"
#include "screens/common/UIFeedback.h"
#include "screens/game/FormGameShared.h"
#include "services/BackendManager.h"

using formgame::IsStep2;
using formgame::LevelIndex;
using formgame::Save;

namespace {

void ReportFail(const char* loseType) {
    FormGame* form = FormGame::Current();
    LevelManager* level = LevelManager::Get();
    if (BackendManager* backend = BackendManager::Get()) backend->level_fail(std::to_string(LevelIndex() + 1), IsStep2() ? "2" : "1",
                                form ? form->GetTimePlay() : 0, form ? form->GetTimeRetry() : 0,
                                level ? level->timeHit : 0, level ? level->objectLeft : 0, loseType);
}


}  // namespace

void PopupPause::OnEnable() {
    if (popupGO) popupGO->SetActive(true);
    GameUI::PlayShow(gameObject());
    if (GamePlay* play = GamePlay::Get()) play->blockPlay = true;
    if (DataManager::Data* save = Save(); save && save->isOpenHint) {
        if (hintGO) hintGO->SetActive(false);
    } else {
        if (BackendManager* backend = BackendManager::Get()) backend->ads_reward_offer("hint_pause");
    }
}

void PopupPause::Continue() {
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("continue_game");
    Close();
}

void PopupPause::Close() {
    UIFeedback::Click();
    if (FormGame* form = FormGame::Current()) form->ResumeGame();
    if (popupGO) popupGO->SetActive(false);
    engine::Tween::DelayedCall(this, 0.2f, [] {
        if (FormGame* form = FormGame::Current()) form->isBlockPlay = false;
        if (GamePlay* play = GamePlay::Get()) play->blockPlay = false;
    });
}

void PopupPause::Retry() {
    UIManager::BlockInput();
    UIFeedback::Click();
    ReportFail("retry");
    if (DataManager::Data* save = Save()) save->isNextLevel = false;
    if (GameConfig* config = GameConfig::Get()) config->eventBracketCount = 0;
    formgame::LeaveTo(2, "retry");
}

void PopupPause::BackHome() {
    UIManager::BlockInput();
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("back_home");
    ReportFail("back_home");
    if (DataManager::Data* save = Save()) save->isNextLevel = false;
    if (GameConfig* config = GameConfig::Get()) config->eventBracketCount = 0;
    UIFeedback::Click();
    formgame::LeaveTo(1, "back_home");
}

void PopupPause::CloseHint() {
    if (popupGO) popupGO->SetActive(false);
}

PopupPause* PopupPause::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupPause", {860, 980}, "pause");
    auto* popup = frame.root->AddComponent<PopupPause>();
    popup->popupGO = frame.root;
    engine::Transform* panel = frame.panel->transform();
    engine::Ref<PopupPause> self(popup);
    auto bind = [self](engine::Button* button, void (PopupPause::*action)()) { GameUI::OnClick(button, self, action); };
    bind(GameUI::Button(panel, "Continue", "resume", {0, 200}, {580, 150}, engine::UIStyle::PRIMARY, "play"),
         &PopupPause::Continue);
    bind(GameUI::Button(panel, "Retry", "retry", {0, 20}, {580, 150}, engine::UIStyle::HEADER, "replay"),
         &PopupPause::Retry);
    bind(GameUI::Button(panel, "Home", "home", {0, -160}, {580, 150}, engine::UIStyle::DANGER, "home"),
         &PopupPause::BackHome);
    engine::Button* hint = GameUI::Button(panel, "Hint", "hint", {0, -340}, {420, 120}, engine::UIStyle::SECONDARY,
                                          "hint");
    hint->onClick.AddListener([self] {
        if (!self) return;
        self->CloseHint();
        if (FormGame* form = FormGame::Current()) form->Hint();
    });
    popup->hintGO = hint->gameObject();
    frame.root->SetActive(false);
    return popup;
}
