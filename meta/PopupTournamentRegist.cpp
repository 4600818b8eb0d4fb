/*
 * Shows which tournament stage the player has reached and starts that stage on request. Start,
 * OnEnable and opening the join panel each redraw the banner and the button from the saved
 * tourStage. Joining sets the time window, has the backend set up the tournament data, then a
 * coroutine waits for that data before the home form opens the tournament popup. The joining_ flag
 * covers this whole path, so a second tap or a redraw in between cannot start it again.
 */
#include "meta/PopupTournamentRegist.h"

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "meta/LiveEventPopupKit.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/UIFeedback.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"
#include "services/BackendManager.h"
#include "services/LiveEventClock.h"

using namespace LiveEventPopupKit;

namespace {

// The saved stage while it is one of the configured stages.
bool StageOpen(const DataManager::Data& data, const GameConfig& config) {
    // Stages count from 0: with three configured stages, 0 to 2 are open and 3 means the ladder is
    // done. Callers index tourStageLevels with the saved stage only after this test passes.
    return data.tourStage >= 0 && data.tourStage < static_cast<int>(config.tourStageLevels.size());
}

}  // namespace

void PopupTournamentRegist::Start() { ShowStage(); }
void PopupTournamentRegist::OnEnable() { ShowStage(); }

void PopupTournamentRegist::ShowStage() {
    DataManager::Data* data = HomeLeastPopupKit::Data();
    GameConfig* config = GameConfig::Get();
    if (!data || !config || !txtBannerMid) return;
    if (StageOpen(*data, *config)) {
        txtBannerMid->SetAllParam(std::to_string(config->tourStageLevels[static_cast<size_t>(data->tourStage)]),
                                  "tournament_banner");
        // While a join is running the button stays hidden, even if the panel is enabled again and
        // redrawn.
        if (btJoin && !joining_) btJoin->gameObject()->SetActive(true);
    } else {
        txtBannerMid->SetAllParam("", "tournament_ladder_done");
        if (btJoin) btJoin->gameObject()->SetActive(false);
    }
}

void PopupTournamentRegist::OpenJoinTournament() {
    SetJoinPanel(this, true);
    ShowStage();
}
void PopupTournamentRegist::CloseJoinTournament() { SetJoinPanel(this, false); }
void PopupTournamentRegist::CloseBtn() { HomeLeastPopup::Close(); }

void PopupTournamentRegist::JoinTournament() {
    DataManager::Data* data = HomeLeastPopupKit::Data();
    GameConfig* config = GameConfig::Get();
    BackendManager* backend = BackendManager::Get();
    // Each of these exits comes before joining_ is raised, so a refused tap leaves the panel ready
    // for another try.
    if (joining_ || !data || !config || !backend || !StageOpen(*data, *config)) return;
    joining_ = true;
    UIFeedback::Click();
    UIFeedback::Vibrate();
    LiveEventClock::SetTourWindow(*data, config->tourTimeLong);
    backend->SetupUserDataTour();
    if (btJoin) btJoin->gameObject()->SetActive(false);
    StartCoroutine(JoinRoutine());
}

engine::Routine PopupTournamentRegist::JoinRoutine() {
    co_await engine::NextFrame();
    // The record is fetched anew on every check instead of being captured once; a null record
    // simply keeps the wait going.
    co_await engine::WaitUntil([] {
        const DataManager::Data* data = DataManager::Record();
        return data && data->playerTours.size() >= 3;
    });
    // joining_ drops only after this extra second, and does so whether or not a home form exists
    // to open the popup.
    engine::Tween::DelayedCall(this, 1.0f, [this] {
        if (FormHome* home = HomeLeastPopupKit::Home()) {
            home->OpenPopupTournament();
            home->UpdateNotiEvents();
        }
        joining_ = false;
        if (btJoin) btJoin->gameObject()->SetActive(true);
    });
}

PopupTournamentRegist* PopupTournamentRegist::Create(engine::Transform* parent) {
    auto* popup =
        Build<PopupTournamentRegist>(parent, "PopupTournamentRegist", "tournament_title", "event_join_body", "trophy");
    engine::Text* banner = HomeLeastPopupKit::Label(popup->panel.get(), "Banner", "tournament_banner", 44, {0, -40},
                                                    {780, 90}, engine::UIStyle::TEXT_DARK, true, "");
    // The formatter is taken from the label just built; ShowStage does nothing while this
    // reference is null.
    popup->txtBannerMid = banner->gameObject()->GetComponent<LocalizeStringFormatter>();
    engine::GameObject* join = popup->AddActionButton("Join", "event_join", -360);
    popup->btJoin = join->GetComponent<engine::Button>();
    popup->btJoin->onClick.AddListener([popup] { popup->JoinTournament(); });
    popup->cg = popup->gameObject()->AddComponent<engine::CanvasGroup>();
    return popup;
}
