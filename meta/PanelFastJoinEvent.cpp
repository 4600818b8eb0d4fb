/*
 * Offers a one-tap join of the day's event on the home screen. Create builds the panel hidden, and
 * Start reveals it when one of the two eligibility checks passes, wiring the button to that event.
 * A tap writes the event's time window to the save record and starts JoinRoutine, which has the
 * backend set the event up, hands out skins to the roster and closes with a toast. The joining_
 * flag is shared by both join paths and is not cleared here, so a panel accepts one join.
 */
#include "meta/PanelFastJoinEvent.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/net/Reachability.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "meta/LiveEventPopupKit.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/TextAlert.h"
#include "services/BackendManager.h"
#include "services/LiveEventClock.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;
using namespace LiveEventPopupKit;

// A missing save record or config counts as "cannot join". The stage is a zero-based index into
// the ladder: with three configured stages, tourStage 0 to 2 may join, while 3 means the ladder is
// used up.
bool PanelFastJoinEvent::CanJoinTournament() {
    const DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    if (!data || !config) return false;
    // The stage limit is the configured ladder, and the tournament switch is honoured.
    return LiveEventClock::IsTournamentDay() && config->canTournament && data->level >= config->lvUnlockEventTour &&
           !data->isStartTour && data->tourStage < static_cast<int>(config->tourStageLevels.size());
}

// Unlike the tournament, the race also needs a connection at the moment of the check, and a
// finished race blocks joining until its flag is cleared.
bool PanelFastJoinEvent::CanJoinRace() {
    const DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    if (!data || !config) return false;
    return LiveEventClock::IsRaceDay() && !data->isStartRace && data->level >= config->lvUnlockEventRace &&
           engine::Reachability::IsOnline() && !data->isFinishRace;
}

void PanelFastJoinEvent::ShowPanelFastJoin() {
    if (!cgPanel) return;
    cgPanel->alpha = 1;
    cgPanel->interactable = true;
    cgPanel->blocksRaycasts = true;
}

void PanelFastJoinEvent::HidePanelFastJoin() {
    if (!cgPanel) return;
    cgPanel->alpha = 0;
    // Alpha alone would leave an invisible panel that still takes taps, so input is switched off
    // along with it.
    cgPanel->interactable = false;
    cgPanel->blocksRaycasts = false;
}

void PanelFastJoinEvent::Start() {
    if (!btFastJoin) return;
    btFastJoin->onClick.RemoveAllListeners();
    auto offer = [this](const std::string& sprite, const std::string& term, bool tournament) {
        ShowPanelFastJoin();
        if (imgEvent) imgEvent->SetSprite(sprite);
        if (txtEventName) LocalizeStringFormatter::Attach(txtEventName.get(), term);
        // Clearing first leaves one listener per button. Should both checks pass, the race offer
        // made last replaces the tournament's sprite, name and action together.
        btFastJoin->onClick.RemoveAllListeners();
        btFastJoin->onClick.AddListener([this, tournament] { tournament ? SetupJoinTour() : SetupJoinRace(); });
    };
    // When neither check passes the panel stays hidden, as Create left it.
    if (CanJoinTournament()) offer(sprTournament, "fast_join_tournament", true);
    if (CanJoinRace()) offer(sprRace, "fast_join_race", false);
}

void PanelFastJoinEvent::SetupJoinTour() {
    DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    // The guard comes before any write, so a second tap neither moves the event's window nor
    // starts a second routine.
    if (joining_ || !data || !config) return;
    joining_ = true;
    LiveEventClock::SetTourWindow(*data, config->tourTimeLong);
    StartCoroutine(JoinRoutine(true));
}

void PanelFastJoinEvent::SetupJoinRace() {
    DataManager::Data* data = DataManager::Record();
    if (joining_ || !data) return;
    joining_ = true;
    LiveEventClock::SetRaceWindow(*data);
    StartCoroutine(JoinRoutine(false));
}

engine::Routine PanelFastJoinEvent::JoinRoutine(bool tournament) {
    // The frame's wait moves the work out of the button's own click callback before the button is
    // deactivated.
    co_await engine::NextFrame();
    if (btFastJoin) btFastJoin->gameObject()->SetActive(false);
    BackendManager* backend = BackendManager::Get();
    if (!backend) co_return;
    tournament ? backend->SetupUserDataTour() : backend->SetupUserDataRace();
    // The wait ends when the event's started flag rises, or when the save record is gone. The
    // record is fetched afresh at each check, so no pointer is held across frames.
    co_await engine::WaitUntil([tournament] {
        const DataManager::Data* data = DataManager::Record();
        return !data || (tournament ? data->isStartTour : data->isStartRace);
    });
    if (DataManager::Data* data = DataManager::Record()) {
        auto& roster = tournament ? data->playerTours : data->playerRaces;
        for (auto& record : roster) {
            // The player's own entry gets just the sprite of the selected skin; the race and
            // tournament avatars read the selected skin again when they are initialised.
            if (record.playerID == data->userID) {
                record.playerSprite = SelectedSkin().screwSpr;
            } else {
                // The drawn skin is stored whole, so that PlayerRace::Init and
                // PlayerTournament::Init can reuse it and an opponent keeps its look instead of
                // drawing a new one at each opening.
                record.anim = SkinAt(DrawSkinIndex());
                record.playerSprite = record.anim.screwSpr;
            }
        }
    }
    // The panel stays up without its button for a moment before the toast replaces it.
    co_await engine::WaitForSeconds(1.5f);
    HidePanelFastJoin();
    TextAlert::Ins()->PushAlert(tournament ? "join_balloonrace_success" : "join_screwrace_success");
}

PanelFastJoinEvent* PanelFastJoinEvent::Create(engine::Transform* parent) {
    engine::Image* panel = UIFactory::CreateImage(parent, "PanelFastJoinEvent", {0, 445}, {620, 96},
                                                  Color(0.12f, 0.15f, 0.29f, 0.92f), 48);
    panel->shadowColor = UIStyle::PANEL_SHADOW;
    auto* fast = panel->gameObject()->AddComponent<PanelFastJoinEvent>();
    // Hidden and deaf to input from the start, because Start only ever reveals the panel and never
    // hides it.
    fast->cgPanel = panel->gameObject()->AddComponent<engine::CanvasGroup>();
    fast->cgPanel->alpha = 0;
    fast->cgPanel->interactable = false;
    fast->cgPanel->blocksRaycasts = false;
    engine::Image* icon = UIFactory::CreateImage(panel->transform(), "ImgEvent", {-250, 0}, {70, 70}, UIStyle::ACCENT);
    icon->raycastTarget = false;
    fast->imgEvent = icon;
    engine::Text* name = UIFactory::CreateText(panel->transform(), "TxtEventName", "", 34, {-40, 0}, {330, 80},
                                               UIStyle::TEXT_LIGHT, engine::TextAnchor::MiddleLeft, true);
    name->raycastTarget = false;
    name->bestFit = true;
    fast->txtEventName = name;
    fast->btFastJoin =
        ActionButton(panel->transform(), "BtFastJoin", "event_join", {215, 0}, {160, 74}, UIStyle::PRIMARY);
    return fast;
}
