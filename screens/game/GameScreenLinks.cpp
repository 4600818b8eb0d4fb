/*
 * Passes the game screen's sounds, scene changes, ads and events on to the managers that carry
 * them out. Many event calls first build one text line, which is logged and given to the onEvent
 * hook, and then send the same values to the backend if it exists. The line therefore goes out
 * even when there is no backend. Ad calls without an ad gate answer at once, an interstitial as
 * finished and a rewarded ad as failed, so the caller's flow does not stall.
 */
#include "screens/game/GameScreenLinks.h"

#include "battlepass/BattlePassEndGameUI.h"
#include "battlepass/BattlePassManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "foundation/SoundManager.h"
#include "foundation/UIManager.h"
#include "foundation/VibrationManager.h"
#include "services/AdsManager.h"
#include "services/BackendManager.h"

namespace {

// Puts a bar between parts: "rewarded" and "x" give "rewarded|x". An empty part after the first
// keeps its bar, as in "a||b", so later fields hold their position. The calls below start with a
// fixed event name, so the first part is not empty.
std::string Join(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "|") + p;
    return out;
}

// Looked up again on each call and null when there is no backend, so callers test the result.
BackendManager* Backend() { return BackendManager::Ins.get(); }

}  // namespace

void GameScreenLinks::Report(const std::string& line) {
    engine::Log::Debug("Game screen event: " + line);
    // The hook is optional and runs after the log line is written, in the same call as the event.
    if (onEvent) onEvent(line);
}

void GameScreenLinks::Click() {
    SoundManager::Play(SOUND_TYPE::UI_CLICK);
    VibrationManager::TriggerVibrate();
}

void GameScreenLinks::PopupSound() { SoundManager::Play(SOUND_TYPE::POPUP_CLICK); }

void GameScreenLinks::Vibrate() { VibrationManager::TriggerVibrate(); }

void GameScreenLinks::PlayGameMusic() {
    if (SoundManager::instance) SoundManager::instance->PlaySoundBackground(BACKGROUND_TYPE::GAME);
}

void GameScreenLinks::BlockInput() { UIManager::BlockInput(); }

void GameScreenLinks::UnblockInput() { UIManager::UnblockInput(); }

void GameScreenLinks::ChangeScene(int scene) {
    // Without a UIManager the scene is loaded directly, so the change still takes place.
    if (UIManager::instance) UIManager::instance->ChangeScene(scene);
    else engine::SceneManager::LoadScene(scene);
}

void GameScreenLinks::ShowInterstitial(const std::string& placement, std::function<void()> onFinish) {
    // Reported before the gate is asked, so the line records a request and not an ad that was
    // shown.
    Report(Join({"interstitial", placement}));
    if (AdsManager::Ins) AdsManager::Ins->ShowInterstitial(placement, std::move(onFinish));
    else if (onFinish) onFinish();
}

void GameScreenLinks::ShowRewardedAd(const std::string& placement, std::function<void()> onSuccess,
                                     std::function<void()> onFail) {
    Report(Join({"rewarded", placement}));
    if (AdsManager::Ins) {
        AdsManager::Ins->ShowRewardedAd(placement, std::move(onSuccess), std::move(onFail));
        // Both callbacks have been moved into the gate by now, so the function must not go on to
        // use onFail.
        return;
    }
    engine::Log::Warning("Game screen: no ad gate for rewarded ad " + placement);
    if (onFail) onFail();
}

void GameScreenLinks::level_start(const std::string& level, const std::string& stage, const std::string& day) {
    // Level "5", stage "1" and day "12" give "level_start|5|1|12".
    Report(Join({"level_start", level, stage, day}));
    if (BackendManager* backend = Backend()) backend->level_start(level, stage, day);
}

void GameScreenLinks::level_start_bigLevel(const std::string& level, const std::string& stage,
                                           const std::string& day) {
    // The line uses the shorter name "level_start_big", unlike the backend method, so a listener
    // on onEvent has to match that text.
    Report(Join({"level_start_big", level, stage, day}));
    if (BackendManager* backend = Backend()) backend->level_start_bigLevel(level, stage, day);
}

// Goes to the backend only: no line is built, so onEvent does not see it. The same holds for
// level_stage, ads_reward_offer and OnSetUserProperty.
void GameScreenLinks::checkpoint_start(const std::string& level, const std::string& stage) {
    if (BackendManager* backend = Backend()) backend->checkpoint_start(level, stage);
}

void GameScreenLinks::level_stage(const std::string& level, const std::string& stage, const std::string& status) {
    if (BackendManager* backend = Backend()) backend->level_stage(level, stage, status);
}

void GameScreenLinks::level_fail(const std::string& level, const std::string& stage, int duration, int retry_stage,
                                 int click_time, int object_left, const std::string& lose_type) {
    // The numbers become text in parameter order, with lose_type last, so a reader of the line
    // depends on this order.
    Report(Join({"level_fail", level, stage, std::to_string(duration), std::to_string(retry_stage),
                 std::to_string(click_time), std::to_string(object_left), lose_type}));
    if (BackendManager* backend = Backend()) backend->level_fail(level, stage, duration, retry_stage, click_time, object_left, lose_type);
}

void GameScreenLinks::booster_spend(const std::string& booster, const std::string& level, bool isNextLevel) {
    // The line carries the flag as "2" for the next level and "1" otherwise, while the backend
    // gets the bool itself. The two spend events below do the same.
    Report(Join({"booster_spend", booster, level, isNextLevel ? "2" : "1"}));
    if (BackendManager* backend = Backend()) backend->booster_spend(booster, level, isNextLevel);
}

void GameScreenLinks::silver_ticket_spend(const std::string& place, const std::string& level, bool isNextLevel) {
    Report(Join({"silver_ticket_spend", place, level, isNextLevel ? "2" : "1"}));
    if (BackendManager* backend = Backend()) backend->silver_ticket_spend(place, level, isNextLevel);
}

void GameScreenLinks::golden_screw_spend(const std::string& place, const std::string& level, bool isNextLevel,
                                         int value) {
    Report(Join({"golden_screw_spend", place, level, isNextLevel ? "2" : "1", std::to_string(value)}));
    if (BackendManager* backend = Backend()) backend->golden_screw_spend(place, level, isNextLevel, value);
}

void GameScreenLinks::ads_reward_offer(const std::string& placement) { if (BackendManager* backend = Backend()) backend->ads_reward_offer(placement); }

void GameScreenLinks::button_press(const std::string& type) {
    Report(Join({"button_press", type}));
    if (BackendManager* backend = Backend()) backend->button_press(type);
}

void GameScreenLinks::OnSetUserProperty() {
    if (BackendManager* backend = Backend()) backend->OnSetUserProperty();
}

void GameScreenLinks::CheckEndgameClaimPoint() {
    // Sent even when there is no battle pass manager to do the check.
    Report("battle_pass_check");
    if (BattlePassManager::Instance) BattlePassManager::Instance->CheckEndgameClaimPoint();
}

void GameScreenLinks::CloseBattlePassEndGame() {
    if (BattlePassEndGameUI* panel = BattlePassEndGameUI::Instance.get()) {
        // The object is hidden before it is destroyed, so it is out of view whenever the
        // destruction takes effect. With no panel open the call does nothing.
        engine::GameObject* go = panel->gameObject();
        go->SetActive(false);
        engine::Destroy(go);
    }
}
