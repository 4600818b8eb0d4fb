/*
 * Lets the player join the race, then opens the race popup once opponents exist. JoinRace sets the
 * race window, asks BackendManager to set up the racers and starts JoinRoutine, which polls the
 * saved data and goes on when enough of them are there. joining_ and the hidden button block a
 * second join until that has finished.
 */
#include "meta/PopupRaceRegist.h"

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "meta/LiveEventPopupKit.h"
#include "meta/PopupRace.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/UIFeedback.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"
#include "services/BackendManager.h"
#include "services/LiveEventClock.h"

using namespace LiveEventPopupKit;

void PopupRaceRegist::Start() {
    if (txtBanner) txtBanner->SetAllParam(std::to_string(PopupRace::LevelToWin()), "");
}

void PopupRaceRegist::OpenJoinRace() { SetJoinPanel(this, true); }
void PopupRaceRegist::CloseJoinRace() { SetJoinPanel(this, false); }
void PopupRaceRegist::CloseBtn() { HomeLeastPopup::Close(); }

void PopupRaceRegist::JoinRace() {
    if (joining_) return;
    DataManager::Data* data = HomeLeastPopupKit::Data();
    BackendManager* backend = BackendManager::Get();
    // Checked before joining_ is set, so a failed attempt leaves the button usable.
    if (!data || !backend) return;
    joining_ = true;
    UIFeedback::Click();
    UIFeedback::Vibrate();
    LiveEventClock::SetRaceWindow(*data);
    backend->SetupUserDataRace();
    if (btJoin) btJoin->gameObject()->SetActive(false);
    StartCoroutine(JoinRoutine());
}

engine::Routine PopupRaceRegist::JoinRoutine() {
    co_await engine::NextFrame();
    // The record is fetched anew at each check, and three racers are enough to go on; until then
    // the join button stays hidden.
    co_await engine::WaitUntil([] {
        const DataManager::Data* data = DataManager::Record();
        return data && data->playerRaces.size() >= 3;
    });
    engine::Tween::DelayedCall(this, 1.0f, [this] {
        if (FormHome* home = HomeLeastPopupKit::Home()) {
            home->OpenPopupRace();
            home->UpdateNotiEvents();
        }
        // Outside the home check: the button and joining_ come back even when there is no home
        // screen to open the race.
        if (btJoin) btJoin->gameObject()->SetActive(true);
        joining_ = false;
    });
}

PopupRaceRegist* PopupRaceRegist::Create(engine::Transform* parent) {
    auto* popup = Build<PopupRaceRegist>(parent, "PopupRaceRegist", "race_title", "event_join_body", "flag");
    engine::Text* banner =
        HomeLeastPopupKit::Label(popup->panel.get(), "Banner", "race_banner", 44, {0, -40}, {780, 90},
                                 engine::UIStyle::TEXT_DARK, true, std::to_string(PopupRace::LevelToWin()));
    popup->txtBanner = banner->gameObject()->GetComponent<LocalizeStringFormatter>();
    engine::GameObject* join = popup->AddActionButton("Join", "event_join", -360);
    popup->btJoin = join->GetComponent<engine::Button>();
    popup->btJoin->onClick.AddListener([popup] { popup->JoinRace(); });
    popup->cg = popup->gameObject()->AddComponent<engine::CanvasGroup>();
    return popup;
}
