#pragma once

#include <functional>
#include <string>

namespace engine {
class Transform;
}

// What the game screen and its popups call of the other subsystems: sounds and haptics, the input
// blocker and scene changes, the ad gate, analytics and the battle pass, each through its owner when
// that owner is present, and every event also to onEvent.
class GameScreenLinks {
public:
    // Click sound and haptic pulse; popup sound.
    static void Click();
    static void PopupSound();
    static void Vibrate();
    static void PlayGameMusic();

    static void BlockInput();
    static void UnblockInput();
    static void ChangeScene(int scene);

    // Ad gate. Without one the interstitial finishes at once and a rewarded ad fails.
    static void ShowInterstitial(const std::string& placement, std::function<void()> onFinish);
    static void ShowRewardedAd(const std::string& placement, std::function<void()> onSuccess,
                               std::function<void()> onFail);

    // Analytics ("level" is the level number as text, "stage" "1" or "2").
    static void level_start(const std::string& level, const std::string& stage, const std::string& day);
    static void level_start_bigLevel(const std::string& level, const std::string& stage, const std::string& day);
    static void checkpoint_start(const std::string& level, const std::string& stage);
    static void level_stage(const std::string& level, const std::string& stage, const std::string& status);
    static void level_fail(const std::string& level, const std::string& stage, int duration, int retry_stage,
                           int click_time, int object_left, const std::string& lose_type);
    static void booster_spend(const std::string& booster, const std::string& level, bool isNextLevel);
    static void silver_ticket_spend(const std::string& place, const std::string& level, bool isNextLevel);
    static void golden_screw_spend(const std::string& place, const std::string& level, bool isNextLevel, int value);
    static void ads_reward_offer(const std::string& placement);
    static void button_press(const std::string& type);
    static void OnSetUserProperty();

    // Battle pass.
    static void CheckEndgameClaimPoint();
    // Hides and destroys the end-of-level pass panel when it exists.
    static void CloseBattlePassEndGame();

    // A step of the level flow worth following in a log (popups opened, defeats).
    static void Trace(const std::string& line) { Report(line); }

    // Every event and trace sent through here, as "name|param|param..." (tests listen).
    static inline std::function<void(const std::string&)> onEvent;

private:
    static void Report(const std::string& line);
};
