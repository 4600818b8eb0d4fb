/*
 * Takes the game screen from set-up to the end of its time. Start works out the limit, then step 1
 * goes on to SetupCountTime at once, while step 2 first blocks play and shows an opening popup.
 * SetupCountTime either leaves the work to AwaitStep, which calls it again when the board and
 * records are ready, or reaches StartCountDown, directly or after the bonus animation. PauseGame
 * stops just the running tween, HoldCountDown also keeps the next one paused, and ResumeGame ends
 * both.
 */
#include "screens/game/FormGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "board/LevelManager.h"
#include "board/UndoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIStyle.h"
#include "engine/ui/Text.h"
#include "foundation/BoosterManager.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "foundation/UserConfigManager.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/game/FormGameShared.h"
#include "foundation/IBattlePassManager.h"
#include "foundation/Seam.h"
#include "foundation/SoundManager.h"
#include "screens/common/UIFeedback.h"
#include "services/BackendManager.h"
#include "screens/game/PopupBooster.h"
#include "screens/game/PopupChestPrize.h"
#include "screens/game/PopupHint.h"
#include "screens/game/PopupLevelChest.h"
#include "screens/game/PopupLose.h"
#include "screens/game/PopupPause.h"
#include "screens/game/PopupRating.h"
#include "screens/game/PopupBoosterUI.h"
#include "screens/game/PopupWarning.h"
#include "screens/game/PopupWin.h"

using namespace formgame;

namespace {

// LevelIndex counts from 0, while the caption and the backend events count from 1: index 4 gives
// "5".
std::string LevelNumber() { return std::to_string(LevelIndex() + 1); }

template <class T>
bool Shown(const engine::Ref<T>& popup) {
    // A popup the scene lacks counts as hidden, so AnyLevelPopupOpen can ask about each one
    // without a null check.
    return popup && popup->gameObject()->activeInHierarchy();
}

// Decimal, with a leading "0" below 10 (callers pass no negative value).
std::string TwoDigits(int value) {
    // Room for any 32-bit int with its sign and end mark. Two digits are a minimum, so 125 comes
    // out as "125".
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// How long a step waits for the level's remote records (its time limit) before it starts on the defaults.
constexpr double RECORDS_WAIT_SECONDS = 5;
constexpr const char* LOADING_INDICATOR = "Loading";

// The time limit of the step (the screen's values, the play-time list, the level's remote record, the
// VIP scale), shown on the count-down. Set `again` once the records are in: a step 2 past the play-time
// list keeps the screen's own value, already scaled.
void ApplyTimeLimit(FormGame& form, bool again = false) {
    GameConfig* config = Config();
    int level = LevelIndex();
    const bool listed = config && level >= 0 && level < static_cast<int>(config->allPlayTimeStage2.size());
    // The first call has already scaled this value in place. Scaling it again would turn 180 at a
    // scale of 1.5 into 270 and then 405.
    if (again && IsStep2() && !listed) return;
    std::optional<LevelRemoteConfigModel> remote;
    if (UserConfigManager* user = UserConfigManager::Get()) remote = user->GetLevelRemoteConfig(level + 1);
    if (IsStep2()) {
        if (listed) {
            form.timePerLevel = config->allPlayTimeStage2[level].timePlay;
            // A remote time of at least 1 wins over the list. The 180 applies only when there is
            // no such record and the list holds zero or less.
            if (remote && remote->step2Time >= 1) form.timePerLevel = remote->step2Time;
            else if (form.timePerLevel <= 0) form.timePerLevel = 180;
        }
    } else {
        // Starts from the unscaled stage value each time, so the second call, made after the
        // records arrive, does not scale twice.
        form.timePerLevel = form.timePerLevelStage1;
        if (remote && remote->step1Time >= 1) form.timePerLevel = remote->step1Time;
        else if (form.timePerLevelStage1 <= 0) form.timePerLevel = 60;
    }
    float scale = config ? config->timePlayScale : 1.0f;
    // The fraction is cut off: 61 seconds at a scale of 1.5 give 91, not 91.5.
    form.timePerLevel = static_cast<int>(scale * static_cast<float>(form.timePerLevel));
    if (form.timeCountText) form.timeCountText->SetText(FormGame::ConvertTimeToString(form.timePerLevel));
}

// The board is in place (a remote one may still be downloading), or no level manager places one.
bool BoardInPlace() {
    LevelManager* level = LevelManager::Peek();
    return !level || level->currentLevel;
}

// The per-user manager has read the remote records that set the level's time, or there is none.
bool RecordsRead() {
    UserConfigManager* user = UserConfigManager::Peek();
    return !user || user->isGetData;
}

// The game screen that has waited its time for the records: its count-downs start without them.
engine::Ref<engine::Component> recordsWaitedFor;

// The small "loading" pill over the board while the step waits; made on first use.
engine::GameObject* LoadingIndicator(FormGame& form) {
    engine::Transform* hud = form.transform()->Find("HUD");
    engine::Transform* parent = hud ? hud : form.transform();
    if (engine::Transform* found = parent->Find(LOADING_INDICATOR)) return found->gameObject();
    engine::Image* pill = GameUI::Pill(parent, LOADING_INDICATOR, {0, 0}, {380, 96}, GameUI::HUD_DARK);
    GameUI::Label(pill->transform(), "Text", "loading", 44, {0, 0}, {360, 80}, engine::UIStyle::TEXT_LIGHT);
    // Starts hidden because SetupCountTime takes a visible pill as the sign that a wait is already
    // running.
    pill->gameObject()->SetActive(false);
    return pill->gameObject();
}

// Waits until the board is in place and the level's records are read (or have been waited for long
// enough), then sets the time limit again and starts the count-down, held when a popup came up meanwhile.
engine::Routine AwaitStep(engine::Ref<FormGame> form, double recordsDeadline) {
    auto ready = [recordsDeadline] {
        // Only the records have a deadline. While the board is missing the wait goes on, however
        // long the download takes.
        return BoardInPlace() && (RecordsRead() || engine::Time::realtimeSinceStartup >= recordsDeadline);
    };
    while (form && !ready()) co_await engine::NextFrame();
    // The screen may have been destroyed during one of the frames waited for, so nothing of it is
    // touched before this check.
    if (!form) co_return;
    if (!RecordsRead()) {
        engine::Log::Warning("Game screen: the level's remote records are not read; the step starts on the default time");
        // Without this mark SetupCountTime below would find the records still unread and begin
        // another wait.
        recordsWaitedFor = form.get();
    }
    LoadingIndicator(*form)->SetActive(false);
    ApplyTimeLimit(*form, true);
    // The hold has to be set before SetupCountTime, which may start the tween within the call.
    if (form->AnyLevelPopupOpen()) form->HoldCountDown();
    form->SetupCountTime();
}

}  // namespace

// Gives null when the registered screen is of another class, so callers test the result.
FormGame* FormGame::Current() { return dynamic_cast<FormGame*>(IFormGame::Current()); }

void FormGame::Awake() {
    IFormGame::Register(this);
    Seam<ICurrencyCounters>::Plug(this, this);
    if (UIManager* ui = UIManager::Peek()) {
        // A screen already set here is kept, yet the description fields are replaced and the
        // booster texts appended in either case.
        if (!ui->formGame) ui->formGame = this;
        ui->gameDescText = descText;
        ui->gameDescOutline = descOutline;
        ui->allBoosterText.insert(ui->allBoosterText.end(), boosterTexts.begin(), boosterTexts.end());
    }
}

void FormGame::OnDestroy() {
    IFormGame::Unregister(this);
    // The tween's callbacks hold a plain pointer to this screen, so the tween has to stop before
    // the screen is gone.
    countTween.Kill();
}

// ---- Set-up of the step ----

void FormGame::Start() {
    GameConfig* config = Config();
    DataManager::Data* save = Save();
    if (config) {
        config->isPlayedGame = true;
        config->CheckTimeBonus();
    }
    int level = LevelIndex();
    // Needed before any count-down starts, since SetupCountTime reads timePerLevel, and step 1
    // calls it further down in this method.
    ApplyTimeLimit(*this);

    if (SoundManager* sound = SoundManager::Get()) sound->PlaySoundBackground(BACKGROUND_TYPE::GAME);
    SetupLevel();
    HideUnusableBoosters();
    BackendManager* backend = BackendManager::Get();
    if (backend) {
        backend->ads_reward_offer("hint_ingame");
        backend->ads_reward_offer("replay_ingame");
        backend->ads_reward_offer("screw_ingame");
    }

    std::string n = LevelNumber();
    std::string day = save ? std::to_string(save->countDayPlayed) : "0";
    if (IsStep2()) {
        Show(descGO, false);
        if (backend) backend->ads_reward_offer("ingame_hole");
        OpenPopupWarning();
        // OpenPopupWarning brings up its popup after 0.5 seconds, so this check comes 1.5 seconds
        // behind it.
        engine::Tween::DelayedCall(this, 2.0f, [this] { CheckPopupSkipAdsReplay(); });
        if (backend) backend->level_start(n, "2", day);
        // The mark moves on when the level matches it, so a replay is not reported again: at index
        // 4 with a mark of 4 it becomes 5, and index 4 no longer matches.
        if (save && level == save->cp_start_hard) {
            save->cp_start_hard = level + 1;
            if (backend) backend->checkpoint_start(n, "2");
        }
        if (backend) backend->level_stage(n, "2", "start");
    } else {
        // The description shows on the first two levels only, and gives way to the skip-ads badge
        // when that is up.
        Show(descGO, level <= 1 && !(skipAdsHolder && skipAdsHolder->activeSelf()));
        if (save) {
            // Step 1 begins a new tally. OpenPopupWinEasy stores the step's time and retries here,
            // and GetDuration later adds that time to the running step's.
            save->easyDuration = save->hardDuration = save->easyRetry = save->hardRetry = save->easyTimeHit = 0;
        }
        if (backend) backend->level_start(n, "1", day);
        if (backend && config && level + 1 >= config->bigLevelCondition) backend->level_start_bigLevel(n, "1", day);
        if (config && save && config->IsAllowSumEvent()) ++save->fbSumStartCount;
        // Comes before the popups below because PauseGame can only pause a tween that exists. The
        // waiting and bonus paths start theirs later and look for open popups themselves.
        SetupCountTime();
        if (save && level == save->cp_start_norm) {
            save->cp_start_norm = level + 1;
            if (backend) backend->checkpoint_start(n, "1");
        }
        if (backend && save && level == save->cp_complete_norm) backend->level_stage(n, "1", "start");
        if (save && level == 1123 && !save->isRate && config && config->isAllowRating) OpenPopupRating();
        CheckPopupSkipAdsReplay();
    }
    if (backend) backend->OnSetUserProperty();
}

std::string FormGame::ConvertTimeToString(int value) {
    // A negative count (a late tick, a bad setting) reads as 00:00 rather than "0-1:0-5".
    value = std::max(0, value);
    // Minutes are not folded into hours: 125 gives "02:05" and 3600 gives "60:00".
    int minutes = static_cast<int>(std::floor(static_cast<float>(value) / 60.0f));
    int seconds = value % 60;
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

void FormGame::SetupLevel() {
    int number = LevelIndex() + 1;
    if (testProgressText) testProgressText->SetText(std::to_string(number));
    if (levelText) levelText->SetAllParam(std::to_string(number), "");
    if (IsStep2()) {
        Show(hardHolder, true);
        Show(normHolder, false);
        if (GameManager* game = GameManager::Get()) game->FakeDataEventOnce();
    } else {
        Show(hardHolder, false);
        Show(normHolder, true);
    }
}

void FormGame::OpenPopupWarning() {
    // Set at once rather than with the popup, so the board takes no move during the half second
    // before it appears.
    isBlockPlay = true;
    bool startBoosterDue = false;
    if (UserConfigManager* user = UserConfigManager::Get()) {
        const BoosterConfigData& rule = user->boosterConfigData;
        // The level is compared by its index from 0: a levelRequest of 5 is met from index 5 on,
        // the level captioned 6.
        startBoosterDue = rule.status == 1 && LevelIndex() >= rule.levelRequest;
    }
    engine::Tween::DelayedCall(this, 0.5f, [this, startBoosterDue] {
        if (startBoosterDue && popupStartBooster) {
            // Clears a bonus left from an earlier step, so that only what is chosen from here on
            // reaches SetupCountTime.
            BoosterManager::GetInstance().bonusTime = 0;
            Show(popupStartBooster);
        } else {
            Show(popupWarning);
        }
        UIFeedback::PopupClick();
    });
}

// ---- Count-down ----

void FormGame::SetupCountTime() {
    // The count-down runs only with the board in place and the level's time known: until then the
    // screen shows that it is loading (a remote board may take seconds to download).
    if (!BoardInPlace() || !(RecordsRead() || recordsWaitedFor.get() == this)) {
        engine::GameObject* loading = LoadingIndicator(*this);
        if (loading->activeSelf()) return;  // already waiting
        loading->SetActive(true);
        StartCoroutine(AwaitStep(engine::Ref<FormGame>(this), engine::Time::realtimeSinceStartup + RECORDS_WAIT_SECONDS));
        return;
    }
    // Counted after the wait check, so a call that only begins waiting adds nothing. GetTimePlay
    // multiplies the limit by this count, and one too many would add a whole limit to the time
    // played.
    ++timeFullPlay;
    int bonus = static_cast<int>(BoosterManager::GetInstance().bonusTime);
    if (bonus <= 0) {
        // The bonus is zero or negative here, so it can shorten the limit: 60 with -10 starts at
        // 50. StartCountDown raises a negative total to 0.
        StartCountDown(timePerLevel + bonus);
        return;
    }
    if (BackendManager* backend = BackendManager::Get()) backend->booster_spend("starting_time", LevelNumber(), IsStep2());
    if (BackendManager* backend = BackendManager::Get()) backend->silver_ticket_spend("starting_time", LevelNumber(), IsStep2());
    GameConfig* config = Config();
    if (config) {
        if (DataManager::Data* save = Save(); save && config->IsAllowSumEvent()) ++save->fbSumBoosterStartingTime;
    }
    // The old count-down stops before the bonus animation, or it would go on beneath it.
    countTween.Kill();
    // A completion of the stopped count-down that still arrives now fails the serial check in
    // CountDone, so it cannot end the step during the animation.
    ++countSerial;
    // A second animation replaces the first. Left alone, both would end by starting a count-down.
    if (bonusRoutine) StopCoroutine(bonusRoutine);
    bonusRoutine = StartCoroutine(IEAddBonusTime(bonus));
}

engine::Routine FormGame::IEAddBonusTime(int bonusTime) {
    co_await engine::WaitForEndOfFrame();
    if (timeCountText) {
        engine::Transform* t = timeCountText->transform();
        auto seq = engine::Tween::NewSequence(t);
        seq.Append(engine::Tween::Scale(t, 1.2f, 0.1f));
        seq.Append(engine::Tween::Scale(t, 1.1f, 0.1f));
        timeCountText->SetText(ConvertTimeToString(timePerLevel));
        timeCountText->color = engine::Color(0, 1, 0, 1);
    }
    co_await engine::WaitForEndOfFrame();
    // The bonus is shown in twenty steps of 0.05 seconds, about one second in all. For a bonus of
    // 30 the step is 1.5, so the added seconds read 0, 1, 3, 4 and so on up to 28, and the line
    // after the loop shows the full 30.
    float step = static_cast<float>(bonusTime) / 20.0f;
    for (int i = 0; i < 20; ++i) {
        if (timeCountText)
            timeCountText->SetText(ConvertTimeToString(timePerLevel + static_cast<int>(step * static_cast<float>(i))));
        co_await engine::WaitForSeconds(0.05f);
    }
    if (timeCountText) {
        timeCountText->SetText(ConvertTimeToString(timePerLevel + bonusTime));
        engine::Transform* t = timeCountText->transform();
        // The callback gets its own reference to the text, so it can test whether the text still
        // exists without going through the screen.
        engine::Ref<engine::Text> text = timeCountText;
        auto seq = engine::Tween::NewSequence(t);
        seq.Append(engine::Tween::Scale(t, 1.2f, 0.1f));
        seq.Append(engine::Tween::Scale(t, 1.0f, 0.1f));
        seq.AppendCallback([text] {
            if (text) text->color = engine::Color(1, 1, 1, 1);
        });
    }
    co_await engine::WaitForSeconds(0.5f);
    // A popup that opened during the animation (pause) keeps the new count-down paused.
    if (AnyLevelPopupOpen()) holdCountDown = true;
    StartCountDown(timePerLevel + bonusTime);
}

void FormGame::StartCountDown(int total) {
    // One count-down at a time: the one it replaces is stopped and can no longer end the step.
    countTween.Kill();
    // CountDone compares this copy with countSerial, so only the count-down started last can end
    // the step.
    int serial = ++countSerial;
    countDefeated = false;
    total = std::max(0, total);
    // Set here and not left to the first tick, because GetTimePlay subtracts it and would
    // otherwise use the value of the previous count-down.
    currentDuration = total;
    if (timeCountText) timeCountText->SetText(ConvertTimeToString(total));
    // The value runs from total to 0 in total seconds, so with linear easing it is the number of
    // seconds left. Any other easing would make the clock run unevenly.
    countTween = engine::Tween::Value<int>(this, total, 0, static_cast<float>(total), [this](int v) { CountUpdate(v); })
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([this, serial] { CountDone(serial); });
    // The flag outlives the tween that was replaced; without it a count-down started under an open
    // popup would run.
    if (holdCountDown) countTween.Pause();
}

void FormGame::CountUpdate(int value) {
    currentDuration = value;
    if (timeCountText) timeCountText->SetText(ConvertTimeToString(value));
}

void FormGame::CountDone(int serial) {
    if (serial != countSerial || countDefeated) return;
    // Stays set until the next StartCountDown. CountDownOver reports it, and a repeated completion
    // stops at the check above.
    countDefeated = true;
    CountUpdate(0);
    // The loss goes through the level manager. The screen opens the lose popup itself only when
    // there is no manager.
    if (LevelManager* level = LevelManager::Get()) level->Defeat();
    else OpenPopupLose();
}

void FormGame::ReviveTime() {
    // Has to come before StartCountDown: it clears holdCountDown, which would leave the new 60
    // seconds paused.
    ResumeGame();
    HideBattlePassEndGame();
    isBlockPlay = false;
    ++timeRevive;
    StartCountDown(static_cast<int>(REVIVE_SECONDS));
}

// The revive takes back the blast, which always added a move; the five-undo limit does not apply.
bool FormGame::CanReviveBomb() const { return UndoManager::Ins()->CurrentCoutMove() > 0; }

bool FormGame::ReviveBomb(int boomType, engine::GameObject* boomItem) {
    // Checked before anything is changed, so a refusal leaves the lose state as it was and the
    // caller can act on the false.
    if (!CanReviveBomb()) {
        engine::Log::Info("Game screen: bomb revive refused, no move to take back");
        return false;
    }
    UndoManager::Ins()->UndoForRevive();
    // The count-down was only paused by the bomb's loss, so it goes on with the seconds it had
    // left. No new one starts and timeRevive stays the same, unlike in ReviveTime.
    ResumeGame();
    HideBattlePassEndGame();
    isBlockPlay = false;
    // Another bomb type gives 0, which skips the callback, but the revive still succeeds through
    // the undo.
    int amount = boomType == 0 ? 30 : boomType == 1 ? 5 : 0;
    if (amount > 0 && boomItem && reviveBombItem) reviveBombItem(boomItem, amount);
    return true;
}

void FormGame::HideBattlePassEndGame() { if (IBattlePassManager* pass = Seam<IBattlePassManager>::Get()) pass->CloseEndGamePanel(); }

void FormGame::PauseGame() { countTween.Pause(); }

void FormGame::ResumeGame() {
    holdCountDown = false;
    countTween.Play();
}

void FormGame::HoldCountDown() {
    holdCountDown = true;
    countTween.Pause();
}

void FormGame::StartCountAfterPopup() {
    if (AnyLevelPopupOpen()) {
        // The hold comes first because SetupCountTime may start the tween straight away.
        // isBlockPlay is left as it is, since the popup still open has the board.
        HoldCountDown();
        SetupCountTime();
        return;
    }
    isBlockPlay = false;
    SetupCountTime();
}

void FormGame::Pause() {
    UIFeedback::Click();
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("pause");
    PauseGame();
    OpenPopupPause();
}

void FormGame::OpenPopupPause() {
    isBlockPlay = true;
    Show(popupPause);
    UIFeedback::PopupClick();
}

int FormGame::GetTimePlay() const {
    // All the time handed out minus what is left. With a limit of 60, one count-down, one revive
    // and 45 seconds left, that is 60 + 60 - 45 = 75 seconds played.
    return timePerLevel * timeFullPlay + static_cast<int>(REVIVE_SECONDS) * timeRevive - currentDuration;
}

// The first count-down is not a retry: one start and two revives give 2.
int FormGame::GetTimeRetry() const { return timeFullPlay + timeRevive - 1; }

int FormGame::GetTimePlayHard() {
    // This getter also writes the retry count to the save, by the same sum as GetTimeRetry, so
    // calling it is not free of effects.
    if (DataManager::Data* save = Save()) save->hardRetry = timeRevive + timeFullPlay - 1;
    return GetTimePlay();
}

int FormGame::GetDuration() const {
    DataManager::Data* save = Save();
    // Adds the time stored when step 1 was won; without a save only this screen's own time counts.
    return (save ? save->easyDuration : 0) + GetTimePlay();
}

bool FormGame::AnyLevelPopupOpen() const {
    // AwaitStep, IEAddBonusTime and StartCountAfterPopup decide by this list whether a count-down
    // starts paused, so a new popup that should hold it must be added here. The remove-ads popup
    // and the cheat panel are not in it.
    return Shown(popupLose) || Shown(popupLoseByBomb) || Shown(popupWin) || Shown(popupBooster) ||
           Shown(popupPause) || Shown(popupHint) || Shown(popupRating) || Shown(popupSkipAds) ||
           Shown(popupStartBooster) || Shown(popupLevelChest) || Shown(popupChestPrize) ||
           Shown(popupWarning) || ShopShown();
}

bool FormGame::ShopShown() const { return Shown(popupShopTicket); }
