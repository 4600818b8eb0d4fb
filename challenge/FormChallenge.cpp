/*
 * Runs one timed attempt at the challenge board and links the clock, the input gate and the
 * popups. Start picks the time limit and launches a countdown tween; each step of it stores the
 * seconds left and rewrites the clock, and its completion tells the level manager that the attempt
 * is lost. The flags isBlockPlay and isPaused are shared with the popups, which set or clear them
 * directly or through PauseGame, ResumeGame and ReviveTime. Opening the lose or win popup also
 * reports the result to the backend, so each call counts as a report.
 */
#include "challenge/FormChallenge.h"

#include <cmath>
#include <cstdio>

#include "challenge/ChallengeLevelManager.h"
#include "challenge/PopupChallengeBooster.h"
#include "challenge/PopupChallengeLose.h"
#include "challenge/PopupChallengePause.h"
#include "challenge/PopupChallengeTut.h"
#include "challenge/PopupChallengeWin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/Seam.h"
#include "foundation/UIManager.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/common/UIFeedback.h"
#include "services/BackendManager.h"

namespace {

// The attempt's time when the tuning value is unusable.
constexpr int DEFAULT_TIME = 180;

// Built on first use, which avoids any dependence on the order in which statics are initialised.
// Current falls back on it when the UI manager has no form.
engine::Ref<FormChallenge>& Live() {
    static engine::Ref<FormChallenge> live;
    return live;
}

void Show(const engine::Ref<engine::GameObject>& go) {
    if (go) go->SetActive(true);
}

// A restart or a way home while the scene is already changing would count or load a second time.
bool SceneChanging() {
    UIManager* ui = UIManager::Peek();
    return ui && ui->IsChangingScene();
}

}  // namespace

// The UI manager's form wins over the last one to wake. Callers still have to test for null, since
// neither may exist.
FormChallenge* FormChallenge::Current() {
    if (UIManager* ui = UIManager::Peek(); ui && ui->formChallenge) return ui->formChallenge.get();
    return Live().get();
}

// The newest form always takes the fallback slot, but an entry already held by the UI manager is
// left in place.
void FormChallenge::Awake() {
    Live() = this;
    Seam<ICurrencyCounters>::Plug(this, this);
    if (UIManager* ui = UIManager::Peek(); ui && !ui->formChallenge) ui->formChallenge = this;
}

// Ends the countdown with the screen, so that its completion cannot report a loss after the form
// is gone.
void FormChallenge::OnDestroy() { countTween.Kill(); }

void FormChallenge::Start() {
    GameConfig* config = GameConfig::Get();
    // Without a config the default applies; a configured zero or negative time is caught just
    // below, since it would make a countdown with no length.
    timePerLevel = config ? config->dailyChallengeTime : DEFAULT_TIME;
    if (timePerLevel <= 0) {
        engine::Log::Warning("FormChallenge: challenge time " + std::to_string(timePerLevel) + " s, " +
                             std::to_string(DEFAULT_TIME) + " s instead");
        timePerLevel = DEFAULT_TIME;
    }
    if (cheatWinBtn) cheatWinBtn->gameObject()->SetActive(config && config->isMkt);
    UpdateTicketText();
    SetupCountTime();
    // The flag is set in the save record before the popup opens, so the tutorial opens by itself
    // only once per record. Opening it pauses the countdown started just above.
    if (DataManager::Data* save = DataManager::Record(); save && !save->isTutChallenge) {
        save->isTutChallenge = true;
        OpenPopupChallengeTut();
    }
}

void FormChallenge::SetupCountTime() {
    if (timeCountText) timeCountText->SetText(ConvertTimeToString(timePerLevel));
    // Set even when no countdown follows, so that GetPlayTime gives 0 for a board that is already
    // won.
    currentDuration = timePerLevel;
    // A board already won while the scene was set up has nothing left to time.
    if (ChallengeLevelManager* manager = ChallengeLevelManager::Peek(); manager && manager->isWin) return;
    StartCountDown(timePerLevel);
}

// Replaces any running countdown. The tween's length equals its start value and its ease is
// linear, so the value drops by one per second: 180 runs to 0 in 180 seconds.
void FormChallenge::StartCountDown(int seconds) {
    // Two live countdowns would both write the clock, and the older one could still declare a loss
    // after a revive.
    countTween.Kill();
    currentDuration = seconds;
    engine::Ref<FormChallenge> self(this);
    countTween = engine::Tween::Value<int>(this, seconds, 0, static_cast<float>(seconds),
                                           [self](int value) {
                                               if (!self) return;
                                               self->currentDuration = value;
                                               if (self->timeCountText)
                                                   self->timeCountText->SetText(ConvertTimeToString(value));
                                           })
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([] {
                         if (ChallengeLevelManager* manager = ChallengeLevelManager::Get()) manager->Lose();
                     });
    // A new tween would otherwise run behind an open popup. ReviveTime clears isPaused before it
    // comes here for this reason.
    if (isPaused) countTween.Pause();
}

// Gives minutes and seconds, with negatives shown as zero: 125 becomes "02:05". Minutes are not
// carried into hours, so 3725 becomes "62:05".
std::string FormChallenge::ConvertTimeToString(int value) {
    value = std::max(0, value);
    auto twoDigits = [](int v) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d", v);
        return std::string(text);
    };
    const int minutes = static_cast<int>(std::floor(static_cast<double>(value) / 60.0));
    return twoDigits(minutes) + ":" + twoDigits(value % 60);
}

// Closes the board's gate and stops the clock together; ResumeGame undoes both. isPaused also
// holds back a countdown created while the pause lasts.
void FormChallenge::PauseGame() {
    isBlockPlay = true;
    isPaused = true;
    countTween.Pause();
}

void FormChallenge::ResumeGame() {
    isBlockPlay = false;
    isPaused = false;
    countTween.Play();
}

void FormChallenge::PauseBtn() {
    PauseGame();
    OpenPopupPause();
}

void FormChallenge::OpenPopupPause() {
    UIFeedback::Vibrate();
    UIFeedback::PopupClick();
    if (popupChallengePause) Show(popupChallengePause->popupGO);
}

void FormChallenge::OpenPopupChallengeBooster() {
    UIFeedback::Vibrate();
    UIFeedback::PopupClick();
    if (popupChallengeBooster) Show(popupChallengeBooster->popupGO);
}

void FormChallenge::OpenPopupShopTicket() {
    UIFeedback::Vibrate();
    UIFeedback::PopupClick();
    if (popupShopTicket) popupShopTicket->gameObject()->SetActive(true);
}

void FormChallenge::OpenPopupChallengeTut() {
    UIFeedback::Vibrate();
    UIFeedback::PopupClick();
    PauseGame();
    if (popupChallengeTut) Show(popupChallengeTut->popupGO);
}

// Only reports and shows. The gate is closed by the lose popup itself as it becomes active.
void FormChallenge::OpenPopupLose() {
    UIFeedback::Vibrate();
    UIFeedback::PopupClick();
    GameConfig* config = GameConfig::Get();
    if (BackendManager* backend = BackendManager::Get()) backend->daily_challenge_fail(config ? config->dailyPlayDate : "");
    if (popupChallengeLose) Show(popupChallengeLose->popupGO);
}

void FormChallenge::OpenPopupWin() {
    GameConfig* config = GameConfig::Get();
    if (BackendManager* backend = BackendManager::Get())
        backend->daily_challenge_complete(config ? config->dailyPlayDate : "", GetPlayTime(),
                                          config ? config->dailyRetry : 0);
    // Marks the current daily as complete only when the attempt was for that day.
    if (config && config->isPlayCurrentDaily) config->isCompleteCurrentDaily = true;
    UIFeedback::Vibrate();
    if (popupChallengeWin) Show(popupChallengeWin->popupGO);
}

// With a limit of 180 and 130 seconds left, the result is 50.
int FormChallenge::GetPlayTime() const { return timePerLevel - currentDuration; }

// Restarts the clock at once but opens the gate 0.2 seconds later, so the tap that accepted the
// revive has passed before the board reads input again.
void FormChallenge::ReviveTime() {
    engine::Ref<FormChallenge> self(this);
    engine::Tween::DelayedCall(this, 0.2f, [self] {
        if (!self) return;
        self->isBlockPlay = false;
        self->isPaused = false;
    });
    if (timeCountText) timeCountText->SetText(ConvertTimeToString(REVIVE_SECONDS));
    isPaused = false;
    StartCountDown(REVIVE_SECONDS);
}

// Counts the retry before reloading the scene; OpenPopupWin later sends that count with the
// result. The guard comes first so that a double tap counts once.
void FormChallenge::Replay() {
    if (SceneChanging()) return;
    UIFeedback::Vibrate();
    UIFeedback::PopupClick();
    if (GameConfig* config = GameConfig::Get()) config->dailyRetry += 1;
    UIManager::GoToScene(static_cast<int>(Scene::Challenge));
}

void FormChallenge::CheatWin() {
    GameConfig* config = GameConfig::Get();
    // Checked again here, so the call does nothing outside the marketing build even if the hidden
    // button is reached.
    if (!config || !config->isMkt) return;
    if (ChallengeLevelManager* manager = ChallengeLevelManager::Get()) manager->Win();
}

void FormChallenge::UpdateTicketText() {
    if (!silverTicketText) return;
    if (const DataManager::Data* save = DataManager::Record()) silverTicketText->SetText(std::to_string(save->silverTicket));
}

// The kind matters only to the shop; the HUD's ticket balance is rewritten for every kind.
void FormChallenge::RefreshCounters(int kind) {
    if (popupShopTicket) popupShopTicket->RefreshCounter(kind);
    UpdateTicketText();
}
