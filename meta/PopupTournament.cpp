/*
 * Runs the tournament popup, a balloon race in which a player and four opponents climb one step
 * per level won. Start picks the stage and the goal, Init turns the goal into a climb height and
 * seats the roster, and UpdateFly moves the balloons to their latest levels. ProcessWinTour takes
 * the first finisher and shows the winner, then FinishTour settles the record a second later, and
 * the Claim or Finish button hands over to the home form. isFinish stops late timers and later
 * finishers, while settled_ keeps the settlement to one run.
 */
#include "meta/PopupTournament.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "engine/ui/UITween.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameHelper.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "meta/LiveEventPopupKit.h"
#include "meta/PlayerTournament.h"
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

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

// Publishes this popup through the instance pointer before Start runs.
void PopupTournament::Awake() { instance = this; }

void PopupTournament::Start() {
    isFinish = false;
    DataManager::Data* data = HomeLeastPopupKit::Data();
    GameConfig* config = GameConfig::Get();
    const int stages = config ? static_cast<int>(config->tourStageLevels.size()) : 0;
    // Keeps the saved stage inside the configured list: with three stages a saved 3 becomes 2, so
    // the last stage repeats. Without a config the upper bound is max(0, -1) = 0 and the first
    // stage is used.
    index = std::clamp(data ? data->tourStage : 0, 0, std::max(0, stages - 1));
    // The reward is fixed here from the stage being played, so FinishTour can raise tourStage
    // before paying without changing what is paid.
    tourReward = index == 0 ? firstStage : index == 1 ? secondStage : thirdStage;
    if (btContinue) {
        // Clearing first leaves ClickCOntinue as the single handler, so one tap can't load the
        // scene twice.
        btContinue->onClick.RemoveAllListeners();
        btContinue->onClick.AddListener([this] { ClickCOntinue(); });
    }
    HideButtonContinue();
    // The goal of the stage joined, as the join saved it.
    int goal = data ? data->tourEndLevel - data->tourStartLevel : 0;
    // A record that joined at level 12 with end level 17 gives a goal of 5. A difference below 1
    // falls back to the configured length of the stage, or to 1 if there are no stages. The test
    // on stages also covers a null config.
    if (goal < 1) goal = stages > 0 ? std::max(1, config->tourStageLevels[static_cast<size_t>(index)]) : 1;
    Init(goal);
    // The close buttons stay locked while the balloons move; the timers started by UpdateFly
    // unlock them.
    LockButtonClose();
}

void PopupTournament::Init(int levelToWin) {
    DataManager::Data* data = HomeLeastPopupKit::Data();
    if (!data) return;
    // At least 1, because the road height is divided by this number below.
    levelTowin = std::max(1, levelToWin);
    if (txtLevelToWin) txtLevelToWin->SetText(std::to_string(levelTowin));
    // With the points made in Create the road is 230 - (-250) = 480 units high, so a goal of 5
    // gives 96 units per level. If either point is absent the height is 0 and the balloons get no
    // climb.
    heighRoad =
        startPoint && endPoint ? std::fabs(endPoint->anchoredPosition().y - startPoint->anchoredPosition().y) : 0;
    heighFlyPerLevel = heighRoad / static_cast<float>(levelTowin);
    remainTime = LiveEventClock::RemainTour(*data);
    if (txtTimeCD) txtTimeCD->SetText(GameHelper::FormatHHMM(remainTime));
    SetShown(firstStageReward, index == 0);
    SetShown(secondStageReward, index == 1);
    SetShown(thirsStageReward, index >= 2);
    if (txtBannerMid) txtBannerMid->SetAllParam(std::to_string(levelTowin), "");
    auto& roster = data->playerTours;
    // The player is expected in the last roster entry, and the entries before it are opponents.
    if (Player && !roster.empty()) Player->Init(roster.back(), heighFlyPerLevel);
    // The test i + 1 < roster.size() leaves out the player's last entry. Five entries fill
    // opponents 0 to 3; three entries fill 0 and 1, and the other balloons stay without data.
    for (size_t i = 0; i < OtherPlayers.size() && i + 1 < roster.size(); ++i)
        if (OtherPlayers[i]) OtherPlayers[i]->Init(roster[i], heighFlyPerLevel);
    if (remainTime <= 0) {
        if (txtTimeCD) LocalizeStringFormatter::Attach(txtTimeCD.get(), "event_finished");
        HideButtonContinue();
        // Has to run before the delayed UpdateFly, which reads the levels this call changes.
        ApplyTimeUpPush();
        engine::Tween::DelayedCall(this, 1.0f, [this] { UpdateFly(); });
    } else {
        engine::Tween::DelayedCall(this, 0.5f, [this] { UpdateFly(); });
    }
}

// Time is up: two opponents pass the finish, so the stage is lost, unless the player's levels reached
// the goal before the deadline (the player's entry stops moving then).
void PopupTournament::ApplyTimeUpPush() {
    DataManager::Data* data = HomeLeastPopupKit::Data();
    DataManager* manager = DataManager::Get();
    if (!data || !manager) return;
    const PlayerRecord* root = manager->GetDataRoot(data->userID, false);
    const PlayerRecord* change = manager->GetDataChange(data->userID, false);
    // Measures levels gained since joining: start 12 and current 17 give 5, which meets a goal of
    // 5. The return leaves the opponents' levels alone, and the flag lets the player's balloon
    // climb although the time is over.
    if (root && change && change->playerLevelCurrent - root->playerLevelStart >= levelTowin) {
        playerReachedInTime_ = true;
        return;
    }
    auto& changes = data->playerDataChanges;
    // Looks at the first two entries and skips the player if found there. The 1 added on top of a
    // random number no lower than the goal carries an opponent beyond the finish from any starting
    // level: with a goal of 5 the gain is at least 6.
    for (size_t i = 0; i < changes.size() && i < 2; ++i)
        if (changes[i].playerID != data->userID)
            changes[i].playerLevelCurrent += 1 + engine::Random::Range(levelTowin, levelTowin + 3);
}

void PopupTournament::UpdateFly() {
    DataManager* manager = DataManager::Get();
    if (!manager) return;
    // Moves a balloon only when the recorded level differs from the one it already shows, so an
    // unchanged opponent doesn't start a flight. A null balloon or a missing change entry is
    // skipped.
    auto climb = [manager](PlayerTournament* balloon, bool allowed) {
        if (!balloon || !allowed) return;
        if (const PlayerRecord* change = manager->GetDataChange(balloon->dataRoot, false))
            if (change->playerLevelCurrent != balloon->levelCurrent) balloon->UpdateFly(*change);
    };
    // After the deadline the player climbs only if the goal was reached in time; opponents climb
    // in either case, which is how the time-up push becomes visible.
    climb(Player.get(), remainTime > 0 || playerReachedInTime_);
    for (const auto& other : OtherPlayers) climb(other.get(), true);
    // Continue appears 2 seconds after the climb starts and the close buttons unlock 1 second
    // after that. Each step tests isFinish again, because a balloon may finish during the wait and
    // these controls must then stay off.
    engine::Tween::DelayedCall(this, 2.0f, [this] {
        if (isFinish) return;
        ShowButtonContinue();
        engine::Tween::DelayedCall(this, 1.0f, [this] {
            if (!isFinish) UnlockButtonClose();
        });
    });
}

// The first call wins: isFinish is set at once, so a second balloon reaching the top changes
// nothing. The buttons are locked and hidden before the winner is shown, so the player can't leave
// through them before the result is settled.
void PopupTournament::ProcessWinTour(const std::string& winnerId, bool isPlayer) {
    if (isFinish) return;
    isFinish = true;
    LockButtonClose();
    HideButtonContinue();
    DataManager::Data* data = HomeLeastPopupKit::Data();
    DataManager* manager = DataManager::Get();
    // Looked up and used within this call. FinishTour clears the roster a second later, so the
    // delayed call carries isPlayer and not this pointer.
    const PlayerRecord* winner = manager ? manager->GetDataRoot(winnerId, false) : nullptr;
    if (imgFinish) imgFinish->gameObject()->SetActive(true);
    if (imgWinTour) {
        imgWinTour->gameObject()->SetActive(true);
        if (winner) ShowSkin(imgWinTour.get(), winner->anim);
    }
    // Hides the whole goal pill by way of the text's parent; hiding the text alone would leave an
    // empty pill.
    if (txtLevelToWin && txtLevelToWin->transform()->parent())
        txtLevelToWin->transform()->parent()->gameObject()->SetActive(false);
    if (Player) Player->gameObject()->SetActive(false);
    for (const auto& other : OtherPlayers)
        if (other) other->gameObject()->SetActive(false);
    // Lowers the end point by 300 units over 2 seconds, from 230 to -70 in the layout built by
    // Create.
    if (endPoint) engine::UITween::AnchorPosY(endPoint.get(), endPoint->anchoredPosition().y - 300, 2.0f);
    // Create assigns the same image to imgWinTour and screwSkinAnimWin, so there this repeats the
    // skin drawn above; it matters when the two are different images.
    if (winner) ShowSkin(screwSkinAnimWin.get(), winner->anim);
    engine::Tween::DelayedCall(this, 1.0f, [this, isPlayer] { FinishTour(isPlayer); });
    // Reports the stage just played, since tourStage is not changed until the delayed FinishTour
    // runs.
    if (BackendManager* backend = BackendManager::Get())
        backend->fb_finishTournament(data ? data->tourStage : 0, isPlayer);
}

// Ends the tournament in the record. It needs its own settled_ guard because isFinish is already
// true when ProcessWinTour schedules it; testing isFinish here would stop the settlement
// altogether.
void PopupTournament::FinishTour(bool isPlayerWin) {
    if (settled_) return;
    settled_ = true;
    isFinish = true;
    HideButtonContinue();
    DataManager::Data* data = HomeLeastPopupKit::Data();
    if (!data) return;
    // Leaves the tournament and empties both lists, so entries of this race can't mix with those
    // of the next.
    data->isStartTour = false;
    data->playerDataChanges.clear();
    data->playerTours.clear();
    // The backdrop is switched off as well, so the player goes on through Claim or Finish.
    if (btBigClose) btBigClose->interactable = false;
    if (isPlayerWin) {
        // A win moves on one stage and a loss returns to the first: from stage 1, a win saves 2
        // and a loss saves 0.
        data->tourStage += 1;
        ClaimRewardTournament();
        SetShown(btClaim, true);
    } else {
        data->tourStage = 0;
        SetShown(btnFinish, true);
    }
    // Saved after the stage, the cleared lists and the reward have been applied, so one save holds
    // them together.
    if (DataManager* manager = DataManager::Get()) manager->SaveData();
}

// Pays at settlement and not on the Claim tap, so a reward isn't lost if the player leaves before
// tapping. It relies on settled_ in FinishTour for being paid once.
void PopupTournament::ClaimRewardTournament() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (GameManager* game = GameManager::Get()) game->AddRewardList(tourReward, "tournament");
}

void PopupTournament::ClickCOntinue() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    // Cleared before the scene changes, so the game scene starts with the flag already down.
    if (DataManager::Data* data = HomeLeastPopupKit::Data()) data->isNextLevel = false;
    UIManager::GoToScene(static_cast<int>(Scene::Game));
}

// Claim passes true and Finish passes false. No reward is paid here; the choice is kept in
// isContinue and passed to the home form.
void PopupTournament::FinishTourClaim(bool continueFlag) {
    isContinue = continueFlag;
    if (FormHome* home = HomeLeastPopupKit::Home()) home->FinishTournament(continueFlag);
}

// Names the base class on purpose: a plain Close() would reach the override below and run
// FlyHomeAndClose instead.
void PopupTournament::CloseBtn() { HomeLeastPopup::Close(); }

void PopupTournament::Close() { FlyHomeAndClose(this); }

void PopupTournament::HideButtonContinue() { SetShown(btContinue, false); }

// The isFinish test keeps a late timer from putting Continue back over Claim or Finish, which
// share its place.
void PopupTournament::ShowButtonContinue() {
    if (!isFinish) SetShown(btContinue, true);
}

// Covers the buttons listed in btCloses. The backdrop is kept separately in btBigClose.
void PopupTournament::LockButtonClose() {
    for (const auto& button : btCloses)
        if (button) button->interactable = false;
}

void PopupTournament::UnlockButtonClose() {
    for (const auto& button : btCloses)
        if (button) button->interactable = true;
}

PopupTournament* PopupTournament::Create(engine::Transform* parent) {
    auto* popup = Build<PopupTournament>(parent, "PopupTournament", "tournament_title", "tournament_body", "trophy");
    engine::Transform* p = popup->panel.get();
    // Build's badge and body text are hidden because this popup fills the panel with its own race
    // view.
    if (engine::Transform* badge = p->Find("Badge")) badge->gameObject()->SetActive(false);
    if (engine::Transform* body = p->Find("Body")) body->gameObject()->SetActive(false);

    // The "1" is a starting value for the level count; Init replaces it through the formatter
    // picked up on the next line.
    engine::Text* banner = HomeLeastPopupKit::Label(p, "Banner", "tournament_banner", 40, {0, 445}, {800, 70},
                                                    UIStyle::TEXT_DARK, true, "1");
    popup->txtBannerMid = banner->gameObject()->GetComponent<LocalizeStringFormatter>();
    engine::Image* timePill =
        UIFactory::CreateImage(p, "TimePill", {-180, 372}, {300, 64}, Color(0.12f, 0.15f, 0.29f, 0.92f), 32);
    timePill->raycastTarget = false;
    HomeLeastPopupKit::Glyph(timePill->transform(), "clock", 34, {-110, 0}, UIStyle::ACCENT);
    popup->txtTimeCD = UIFactory::CreateText(timePill->transform(), "Time", "", 34, {20, 0}, {220, 56},
                                             UIStyle::TEXT_LIGHT, engine::TextAnchor::MiddleCenter, true);
    engine::Image* goalPill = UIFactory::CreateImage(p, "GoalPill", {180, 372}, {300, 64}, UIStyle::ACCENT, 32);
    goalPill->raycastTarget = false;
    HomeLeastPopupKit::Glyph(goalPill->transform(), "flag", 34, {-110, 0}, UIStyle::TEXT_LIGHT);
    popup->txtLevelToWin = UIFactory::CreateText(goalPill->transform(), "LevelToWin", "", 36, {20, 0}, {200, 56},
                                                 UIStyle::TEXT_LIGHT, engine::TextAnchor::MiddleCenter, true);

    engine::Image* sky = UIFactory::CreateImage(p, "Sky", {0, -20}, {820, 660}, Color(0.78f, 0.9f, 1.0f, 1), 40);
    sky->borderColor = UIStyle::PANEL_BORDER;
    sky->borderWidth = 5;
    sky->raycastTarget = false;
    engine::Image* line = UIFactory::CreateImage(p, "FinishLine", {0, 230}, {780, 12}, UIStyle::DANGER, 6);
    line->raycastTarget = false;
    // The end point shares y = 230 with the finish line, and the start point shares -250 with the
    // balloon holders and placedY below. Move them together, or the climb no longer ends at the
    // drawn line.
    popup->startPoint = UIFactory::CreateRect(p, "StartPoint", {0, -250}, {10, 10});
    popup->endPoint = UIFactory::CreateRect(p, "EndPoint", {0, 230}, {10, 10});

    // The fifth lane, in the middle, is the player's. Opponents 0 to 3 are appended in loop order,
    // which is the order in which Init matches them to the roster.
    const float lanes[] = {-280, -140, 140, 280, 0};
    for (int i = 0; i < 5; ++i) {
        const bool isPlayer = i == 4;
        // The parts of a balloon scale with this size. For the player's 110 the balloon's centre
        // lies 60.5 above the holder, the screw 49.5 below it and the country code 96.8 below it.
        const float size = isPlayer ? 110.0f : 92.0f;
        engine::RectTransform* holder = UIFactory::CreateRect(p, isPlayer ? "Player" : "Opponent" + std::to_string(i),
                                                              {lanes[i], -250}, {size, size * 2});
        engine::Image* balloon = UIFactory::CreateImage(holder->transform(), "Balloon", {0, size * 0.55f},
                                                        {size, size * 1.15f}, UIStyle::SECONDARY, size / 2);
        balloon->borderColor = isPlayer ? UIStyle::ACCENT : UIStyle::TEXT_LIGHT;
        balloon->borderWidth = 5;
        balloon->raycastTarget = false;
        engine::Text* gained = UIFactory::CreateText(balloon->transform(), "Levels", "0", 40, {0, 0}, {size, 60},
                                                     UIStyle::TEXT_LIGHT, engine::TextAnchor::MiddleCenter, true);
        gained->raycastTarget = false;
        engine::Image* string = UIFactory::CreateImage(holder->transform(), "String", {0, -size * 0.1f},
                                                       {4, size * 0.3f}, UIStyle::TEXT_DARK);
        string->raycastTarget = false;
        engine::Image* screw =
            UIFactory::CreateImage(holder->transform(), "Screw", {0, -size * 0.45f}, {size * 0.6f, size * 0.6f});
        screw->SetSprite("screw");
        screw->raycastTarget = false;
        engine::Text* country =
            UIFactory::CreateText(holder->transform(), "Country", "", 28, {0, -size * 0.88f}, {size, 36},
                                  UIStyle::TEXT_DARK, engine::TextAnchor::MiddleCenter, true);
        country->raycastTarget = false;
        auto* tour = holder->gameObject()->AddComponent<PlayerTournament>();
        tour->player = holder;
        tour->placedY = -250;
        // One text fills both country fields, and one image below serves as both playerImg and
        // screwSkinAnim, so a change made through either field shows in the other.
        tour->txtCountryCode = country;
        tour->countryText = country;
        tour->txtCurrentLevel = gained;
        tour->playerImg = screw;
        tour->screwSkinAnim = screw;
        tour->balloonImg = balloon;
        tour->isPlayer = isPlayer;
        // Gives the balloon a way back to its popup; the holder lives inside the popup's panel.
        tour->popup = popup;
        if (isPlayer)
            popup->Player = tour;
        else
            popup->OtherPlayers.push_back(tour);
    }

    engine::Image* finishBanner = UIFactory::CreateImage(p, "ImgFinish", {0, 80}, {600, 120}, UIStyle::HEADER, 40);
    finishBanner->raycastTarget = false;
    HomeLeastPopupKit::Label(finishBanner->transform(), "Text", "tournament_winner", 48, {0, 0}, {560, 100},
                             UIStyle::TEXT_LIGHT, true);
    finishBanner->gameObject()->SetActive(false);
    popup->imgFinish = finishBanner;
    engine::Image* winner = UIFactory::CreateImage(p, "ImgWinTour", {0, -90}, {200, 200});
    winner->SetSprite("screw");
    winner->raycastTarget = false;
    winner->gameObject()->SetActive(false);
    popup->imgWinTour = winner;
    popup->screwSkinAnimWin = winner;

    // The two arrays run in parallel, so position k ties a reward list to its display. Start takes
    // tourReward from the same lists, which keeps the row shown equal to the reward paid.
    const std::vector<RewardUnit>* stageRewards[] = {&popup->firstStage, &popup->secondStage, &popup->thirdStage};
    engine::Ref<engine::GameObject>* displays[] = {&popup->firstStageReward, &popup->secondStageReward,
                                                   &popup->thirsStageReward};
    for (int k = 0; k < 3; ++k) {
        engine::RectTransform* holder =
            UIFactory::CreateRect(p, "StageReward" + std::to_string(k + 1), {0, -380}, {760, 90});
        RewardRow(holder->transform(), "Rewards", {0, 0}, *stageRewards[k]);
        *displays[k] = holder->gameObject();
        // Hidden until Init shows the row of the current stage; the three share one position.
        holder->gameObject()->SetActive(false);
    }

    // The three buttons occupy the same spot, so at most one may be visible. Continue gets its
    // handler in Start, while Claim and Finish are wired here and hidden until FinishTour shows
    // one of them.
    popup->btContinue = ActionButton(p, "Continue", "event_play", {0, -480}, {520, 130}, UIStyle::PRIMARY);
    popup->btClaim = ActionButton(p, "Claim", "event_claim", {0, -480}, {520, 130}, UIStyle::ACCENT);
    popup->btnFinish = ActionButton(p, "Finish", "event_finish", {0, -480}, {520, 130}, UIStyle::SECONDARY);
    popup->btClaim->onClick.AddListener([popup] { popup->FinishTourClaim(true); });
    popup->btnFinish->onClick.AddListener([popup] { popup->FinishTourClaim(false); });
    popup->btClaim->gameObject()->SetActive(false);
    popup->btnFinish->gameObject()->SetActive(false);

    if (engine::Transform* close = p->Find("Close")) {
        auto* button = close->gameObject()->GetComponent<engine::Button>();
        // Replaces the handler that came with the button, so the cross goes through CloseBtn and
        // doesn't run a second close action. Listing it in btCloses puts it under the lock.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([popup] { popup->CloseBtn(); });
        popup->btCloses.push_back(button);
    }
    // The backdrop is looked up under the popup itself, not its panel, and becomes a button here
    // so that a tap outside the panel closes the popup.
    if (engine::Transform* dim = popup->gameObject()->transform()->Find("Dim")) {
        auto* big = dim->gameObject()->AddComponent<engine::Button>();
        big->onClick.AddListener([popup] { popup->CloseBtn(); });
        popup->btBigClose = big;
    }
    return popup;
}
