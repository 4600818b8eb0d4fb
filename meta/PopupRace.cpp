/*
 * Runs the race popup from the saved roster to the payout. Start wires the buttons and calls Init,
 * which places the avatars and schedules UpdateFly; that sends each avatar whose level changed
 * towards its latest level. ProcessWinRace takes the first winner reported, freezes the standings
 * in listPLayerWin and shows the podium, and FinishRace pays the place one second later. isFinish
 * and settled_ make these two steps run once, and the Continue and close buttons return only while
 * isFinish is false.
 */
#include "meta/PopupRace.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameHelper.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "engine/core/Random.h"
#include "meta/LiveEventPopupKit.h"
#include "meta/PlayerRace.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/UIFeedback.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"
#include "services/BackendManager.h"
#include "services/LiveEventClock.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;
using namespace LiveEventPopupKit;

namespace {

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

// A configured 0 or -2 is logged and becomes 1; a missing GameConfig gives 1 without a warning.
int PopupRace::LevelToWin() {
    GameConfig* config = GameConfig::Get();
    const int levels = config ? config->raceLevelToWin : 1;
    if (levels < 1) {
        engine::Log::Warning("Race: raceLevelToWin " + std::to_string(levels) + " is below 1; the race asks 1 level");
        return 1;
    }
    return levels;
}

void PopupRace::Awake() { instance = this; }

void PopupRace::Start() {
    finishPos = 0;
    Init(LevelToWin());
    if (btContinue) {
        btContinue->onClick.RemoveAllListeners();
        btContinue->onClick.AddListener([this] { ClickCOntinue(); });
    }
    for (const auto& button : {btClaim, btnFinish})
        if (button) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([this] { FinishRaceClaim(); });
        }
    raceReward = firstPlaceReward;
    // Init has only scheduled the buttons' return, so hiding and locking here holds until those
    // delayed calls run.
    HideButtonContinue();
    if (txtBannerText) txtBannerText->SetAllParam(std::to_string(LevelToWin()), "");
    LockButtonClose();
}

// Fills the popup from the saved record and picks one of two timelines. With time left the climb
// starts at once and the buttons return after 2.3 s; with none left Continue is disabled, the
// result is forced and the climb starts after 1 s.
void PopupRace::Init(int levelToWin) {
    DataManager::Data* data = HomeLeastPopupKit::Data();
    if (!data) return;
    remainTime = LiveEventClock::RemainRace(*data);
    if (txtCdTime) txtCdTime->SetText(GameHelper::FormatHHMM(remainTime));
    // Labels step by a third of the goal in whole levels: a start level of 20 and a goal of 15
    // give 20, 25, 30 and 35.
    for (size_t k = 0; k < txtLevelCheckPoints.size(); ++k)
        if (txtLevelCheckPoints[k])
            txtLevelCheckPoints[k]->SetText(
                std::to_string(data->raceStartLevel + static_cast<int>(k) * (levelToWin / 3)));
    // The markers from Create stand at y -300 and 250, so the length is 550 units and a goal of 10
    // levels gives 55 units per level. A missing marker gives a step of 0.
    const float length =
        startPoint && endPoint ? std::fabs(endPoint->anchoredPosition().y - startPoint->anchoredPosition().y) : 0;
    const float flyPerLevel = length / static_cast<float>(levelToWin);
    auto& roster = data->playerRaces;
    // The player's record is the last in the roster. The loop below stops before it, so with five
    // records the opponents take 0 to 3 and the player takes 4.
    if (player && !roster.empty()) player->Init(roster.back(), flyPerLevel);
    for (size_t i = 0; i < OtherPlayers.size() && i + 1 < roster.size(); ++i)
        if (OtherPlayers[i]) OtherPlayers[i]->Init(roster[i], flyPerLevel);
    if (remainTime <= 0) {
        if (txtCdTime) LocalizeStringFormatter::Attach(txtCdTime.get(), "event_finished");
        if (btContinue) btContinue->interactable = false;
        HideButtonContinue();
        // Levels must be pushed before UpdateFly runs, since the climb reads them from the change
        // records.
        ApplyTimeUpPush(levelToWin);
        engine::Tween::DelayedCall(this, 1.0f, [this] { UpdateFly(); });
    } else {
        engine::Tween::DelayedCall(this, 0.0f, [this] { UpdateFly(); });
        engine::Tween::DelayedCall(this, 2.3f, [this] {
            ShowButtonContinue();
            if (!isFinish) UnlockButtonClose();
        });
    }
}

// Time is up: the first two opponents jump past the goal, so the race ends with a winner. A player
// whose levels reached the goal before the deadline keeps the win instead.
void PopupRace::ApplyTimeUpPush(int levelToWin) {
    DataManager::Data* data = HomeLeastPopupKit::Data();
    if (!data) return;
    // Progress is the latest level minus the level at the start: started at 20 and now at 30 meets
    // a goal of 10, so no opponent is pushed and the player climbs first.
    if (const PlayerRecord* root = DataManager::Get()->GetDataRoot(data->userID, true))
        if (const PlayerRecord* change = DataManager::Get()->GetDataChange(data->userID, true))
            if (change->playerLevelCurrent - root->playerLevelStart >= levelToWin) {
                playerFirst_ = true;
                return;
            }
    auto& changes = data->playerRaceDataChanges;
    // The added amount is above levelToWin by itself, so a pushed opponent passes the goal
    // whatever progress it had before. With fewer than two records the loop simply ends sooner.
    for (size_t i = 0; i < changes.size() && i < 2; ++i)
        if (changes[i].playerID != data->userID)
            changes[i].playerLevelCurrent += 1 + engine::Random::Range(levelToWin, levelToWin + 3);
}

// Starts the climbs, saves, and hands control back to the player if nobody has won two seconds
// later.
void PopupRace::UpdateFly() {
    DataManager* manager = DataManager::Get();
    if (!manager) return;
    // An avatar moves only when its recorded level differs from the one it holds, so opening the
    // popup without new progress leaves it still.
    auto climb = [manager](PlayerRace* avatar) {
        if (!avatar) return;
        if (const PlayerRecord* change = manager->GetDataChange(avatar->dataRoot, true))
            if (change->playerLevelCurrent != avatar->levelCurrent) avatar->UpdateFly(*change);
    };
    // The order matters for a shared finish, because ProcessWinRace accepts only its first call:
    // opponents normally go ahead of the player, and playerFirst_ reverses that.
    if (playerFirst_) climb(player.get());
    for (const auto& other : OtherPlayers) climb(other.get());
    if (!playerFirst_) climb(player.get());
    manager->SaveData();
    // Close buttons follow Continue by a second, and both steps test isFinish again because a
    // climb may have ended the race meanwhile.
    engine::Tween::DelayedCall(this, 2.0f, [this] {
        if (isFinish) return;
        ShowButtonContinue();
        engine::Tween::DelayedCall(this, 1.0f, [this] {
            if (!isFinish) UnlockButtonClose();
        });
    });
}

// Ends the climb phase: swaps the track's avatars for the podium and schedules the payout.
// isFinish is set first, so a second racer reaching the goal is ignored.
void PopupRace::ProcessWinRace(const std::string& winnerId, bool isPlayer) {
    if (isFinish) return;
    isFinish = true;
    // Nothing may close the popup from here on: the settlement below pays the place and ends the race.
    LockButtonClose();
    HideButtonContinue();
    if (winAnimsContainer) winAnimsContainer->SetActive(true);
    if (player) player->gameObject()->SetActive(false);
    for (const auto& other : OtherPlayers)
        if (other) other->gameObject()->SetActive(false);
    DataManager::Data* data = HomeLeastPopupKit::Data();
    if (!data) return;
    if (const PlayerRecord* winner = DataManager::Get()->GetDataRoot(winnerId, true))
        ShowSkin(screwSkinAnimWin.get(), winner->anim);
    // A copy, so sorting leaves the roster's own order alone, in which the last record is the
    // player; FinishRace later looks up the place in it.
    listPLayerWin = data->playerRaces;
    // Highest level first; the stable sort keeps equal levels in roster order, so an opponent tied
    // with the player ranks ahead, the player being last in the roster.
    std::stable_sort(listPLayerWin.begin(), listPLayerWin.end(), [](const PlayerRecord& a, const PlayerRecord& b) {
        return a.playerLevelCurrent > b.playerLevelCurrent;
    });
    if (listPLayerWin.size() > 1) ShowSkin(screwSkinAnimWin1.get(), listPLayerWin[1].anim);
    if (listPLayerWin.size() > 2) ShowSkin(screwSkinAnimWin2.get(), listPLayerWin[2].anim);
    engine::Tween::DelayedCall(this, 1.0f, [this, isPlayer] { FinishRace(isPlayer); });
    if (BackendManager* backend = BackendManager::Get()) backend->fb_finishRace(isPlayer);
}

// Pays the place and ends the race in the saved data. settled_ guards the payout, so a repeated
// call cannot add the reward twice.
void PopupRace::FinishRace(bool isPlayerWin) {
    if (settled_) return;
    settled_ = true;
    DataManager::Data* data = HomeLeastPopupKit::Data();
    if (!data) return;
    // Zero means first. It stays 0 for a winner; otherwise it becomes the player's index in the
    // sorted standings.
    size_t place = 0;
    if (!isPlayerWin)
        for (size_t i = 0; i < listPLayerWin.size(); ++i)
            if (listPLayerWin[i].playerID == data->userID) place = i;
    // A player first in the standings (the goal reached in the same climb as the winner, with more
    // levels) is paid as first.
    finishPos = static_cast<int>(std::min<size_t>(place, 3));
    // Fourth and fifth share the last entry: index 4 is capped to 3 and gets otherPlaceReward.
    const std::vector<RewardUnit>* rewards[] = {&firstPlaceReward, &secondPlaceReward, &thirdPlaceReward,
                                                &otherPlaceReward};
    raceReward = *rewards[finishPos];
    HideButtonContinue();
    data->isStartRace = false;
    data->playerRaceDataChanges.clear();
    LockButtonClose();
    if (btBigClose) btBigClose->interactable = false;
    if (GameManager* game = GameManager::Get()) game->AddRewardList(raceReward, "race");
    // The button only leads home; the reward has already been added above.
    SetShown(isPlayerWin ? btClaim : btnFinish, true);
    // Saved last, so the ended race and the emptied changes are stored after the reward was added.
    if (DataManager* manager = DataManager::Get()) manager->SaveData();
}

void PopupRace::ClickCOntinue() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (DataManager::Data* data = HomeLeastPopupKit::Data()) data->isNextLevel = false;
    UIManager::GoToScene(static_cast<int>(Scene::Game));
}

// Hands the end over to the home screen; without one the click does nothing.
void PopupRace::FinishRaceClaim() {
    if (FormHome* home = HomeLeastPopupKit::Home()) home->FinishRace(false);
}

// The qualified call skips this class's own Close, so a plain close does not start the flight
// home.
void PopupRace::CloseBtn() { HomeLeastPopup::Close(); }

void PopupRace::Close() { FlyHomeAndClose(this); }

void PopupRace::HideButtonContinue() { SetShown(btContinue, false); }

// Refuses once a winner is known, so a delayed call left over from Init or UpdateFly cannot bring
// the button back.
void PopupRace::ShowButtonContinue() {
    if (!isFinish) SetShown(btContinue, true);
}

void PopupRace::LockButtonClose() {
    for (const auto& button : btCloses)
        if (button) button->interactable = false;
}

// Has no isFinish test of its own; callers must make it, as Init and UpdateFly do.
void PopupRace::UnlockButtonClose() {
    for (const auto& button : btCloses)
        if (button) button->interactable = true;
}

// Builds the panel, track, racers, podium and buttons in code. The y range -300 to 250 is shared
// by the markers, the level marks and the avatars' start, so these must change together.
PopupRace* PopupRace::Create(engine::Transform* parent) {
    auto* popup = Build<PopupRace>(parent, "PopupRace", "race_title", "race_body", "flag");
    engine::Transform* p = popup->panel.get();
    if (engine::Transform* badge = p->Find("Badge")) badge->gameObject()->SetActive(false);
    if (engine::Transform* body = p->Find("Body")) body->gameObject()->SetActive(false);

    engine::Text* banner = HomeLeastPopupKit::Label(p, "Banner", "race_banner", 40, {0, 445}, {800, 70},
                                                    UIStyle::TEXT_DARK, true, std::to_string(LevelToWin()));
    popup->txtBannerText = banner->gameObject()->GetComponent<LocalizeStringFormatter>();
    engine::Image* timePill =
        UIFactory::CreateImage(p, "TimePill", {0, 372}, {300, 64}, Color(0.12f, 0.15f, 0.29f, 0.92f), 32);
    timePill->raycastTarget = false;
    HomeLeastPopupKit::Glyph(timePill->transform(), "clock", 34, {-110, 0}, UIStyle::ACCENT);
    popup->txtCdTime = UIFactory::CreateText(timePill->transform(), "Time", "", 34, {20, 0}, {220, 56},
                                             UIStyle::TEXT_LIGHT, engine::TextAnchor::MiddleCenter, true);

    engine::Image* track = UIFactory::CreateImage(p, "Track", {0, -40}, {820, 700}, Color(0.86f, 0.93f, 1.0f, 1), 40);
    track->borderColor = UIStyle::PANEL_BORDER;
    track->borderWidth = 5;
    track->raycastTarget = false;
    engine::Image* finish = UIFactory::CreateImage(p, "FinishLine", {30, 250}, {720, 14}, UIStyle::DANGER, 7);
    finish->raycastTarget = false;
    popup->startPoint = UIFactory::CreateRect(p, "StartPoint", {0, -300}, {10, 10});
    popup->endPoint = UIFactory::CreateRect(p, "EndPoint", {0, 250}, {10, 10});
    for (int k = 0; k < 4; ++k) {
        // Four marks split the 550 units into thirds: y is -300, about -117, about 67 and 250.
        const float y = -300.0f + 550.0f * static_cast<float>(k) / 3.0f;
        engine::Text* mark = UIFactory::CreateText(p, "Mark" + std::to_string(k), "", 28, {-375, y}, {70, 40},
                                                   UIStyle::TEXT_DARK, engine::TextAnchor::MiddleCenter, true);
        popup->txtLevelCheckPoints.push_back(mark);
    }
    // The last lane is the player's, in the middle at x 0 and with a larger avatar.
    const float lanes[] = {-270, -135, 135, 270, 0};
    for (int i = 0; i < 5; ++i) {
        const bool isPlayer = i == 4;
        Avatar avatar = BuildAvatar(p, isPlayer ? "Player" : "Opponent" + std::to_string(i), {lanes[i], -300},
                                    isPlayer ? 120.0f : 100.0f);
        auto* race = avatar.root->AddComponent<PlayerRace>();
        race->player = engine::EnsureRectTransform(avatar.root);
        race->placedY = -300;
        race->txtCountryCode = avatar.country;
        race->countryText = avatar.country;
        race->screwSkinAnim = avatar.screw;
        race->balloonImg = avatar.disc;
        race->isPlayer = isPlayer;
        race->popup = popup;
        if (isPlayer) {
            avatar.disc->borderColor = UIStyle::ACCENT;
            popup->player = race;
        } else {
            popup->OtherPlayers.push_back(race);
        }
    }

    engine::RectTransform* podium = UIFactory::CreateRect(p, "Podium", {0, -40}, {820, 700});
    const engine::Vector2 places[] = {{0, 40}, {-230, -30}, {230, -60}};
    const float sizes[] = {220, 170, 150};
    engine::Image* podiumScrews[3];
    for (int k = 0; k < 3; ++k) {
        // Each stand sits three quarters of the screw's size below its centre: for first place 40
        // - 165 gives -125.
        engine::Image* stand = UIFactory::CreateImage(podium->transform(), "Place" + std::to_string(k + 1),
                                                      {places[k].x, places[k].y - sizes[k] * 0.75f}, {200, 80},
                                                      k == 0 ? UIStyle::ACCENT : UIStyle::SECONDARY, 20);
        stand->raycastTarget = false;
        UIFactory::CreateText(stand->transform(), "Rank", std::to_string(k + 1), 44, {0, 0}, {100, 70},
                              UIStyle::TEXT_LIGHT, engine::TextAnchor::MiddleCenter, true)
            ->raycastTarget = false;
        podiumScrews[k] = UIFactory::CreateImage(podium->transform(), "Winner" + std::to_string(k + 1), places[k],
                                                 {sizes[k], sizes[k]});
        podiumScrews[k]->SetSprite("screw");
        podiumScrews[k]->raycastTarget = false;
    }
    popup->screwSkinAnimWin = podiumScrews[0];
    popup->screwSkinAnimWin1 = podiumScrews[1];
    popup->screwSkinAnimWin2 = podiumScrews[2];
    popup->winAnimsContainer = podium->gameObject();
    podium->gameObject()->SetActive(false);

    // The three buttons share one spot, so at most one may be visible: Start hides Continue, and
    // FinishRace hides it again before showing Claim or Finish.
    popup->btContinue = ActionButton(p, "Continue", "event_play", {0, -470}, {520, 140}, UIStyle::PRIMARY);
    popup->btClaim = ActionButton(p, "Claim", "event_claim", {0, -470}, {520, 140}, UIStyle::ACCENT);
    popup->btnFinish = ActionButton(p, "Finish", "event_finish", {0, -470}, {520, 140}, UIStyle::SECONDARY);
    popup->btClaim->gameObject()->SetActive(false);
    popup->btnFinish->gameObject()->SetActive(false);

    if (engine::Transform* close = p->Find("Close")) {
        auto* button = close->gameObject()->GetComponent<engine::Button>();
        // The button's earlier handlers are dropped so that one tap runs CloseBtn alone.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([popup] { popup->CloseBtn(); });
        popup->btCloses.push_back(button);
    }
    if (engine::Transform* dim = popup->gameObject()->transform()->Find("Dim")) {
        auto* big = dim->gameObject()->AddComponent<engine::Button>();
        big->onClick.AddListener([popup] { popup->CloseBtn(); });
        popup->btBigClose = big;
    }
    return popup;
}
