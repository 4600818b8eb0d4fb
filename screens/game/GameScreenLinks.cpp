#include "screens/game/GameScreenLinks.h"

#include "battlepass/BattlePassManager.h"
#include "board/BoardFeedback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "foundation/GameManager.h"
#include "foundation/SoundManager.h"
#include "services/AdsManager.h"
#include "services/BackendManager.h"

#if __has_include("foundation/UIManager.h")
#include "foundation/UIManager.h"
#define PLANKORA_GAME_HAS_UI_MANAGER 1
#endif
#if __has_include("battlepass/BattlePassEndGameUI.h")
#include "battlepass/BattlePassEndGameUI.h"
#define PLANKORA_GAME_HAS_PASS_END_GAME 1
#endif

namespace {

std::string Join(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "|") + p;
    return out;
}

// The member calls below are written as templates so that a member its owner has not added yet
// leaves the call to the fallback instead of breaking the build.
template <class A>
void Interstitial(A* ads, const std::string& placement, std::function<void()> onFinish) {
    if constexpr (requires { ads->ShowInterstitial(placement, onFinish); }) {
        if (ads) {
            ads->ShowInterstitial(placement, std::move(onFinish));
            return;
        }
    }
    if (onFinish) onFinish();
}

template <class A>
void Rewarded(A* ads, const std::string& placement, std::function<void()> onSuccess, std::function<void()> onFail) {
    if constexpr (requires { ads->ShowRewardedAd(placement, onSuccess, onFail); }) {
        if (ads) {
            ads->ShowRewardedAd(placement, std::move(onSuccess), std::move(onFail));
            return;
        }
    }
    engine::Log::Warning("Game screen: no ad gate for rewarded ad " + placement);
    if (onFail) onFail();
}

template <class B>
void UserProperty(B* backend) {
    if constexpr (requires { backend->OnSetUserProperty(); }) {
        if (backend) backend->OnSetUserProperty();
    }
}

template <class P>
void EndgameClaim(P* pass) {
    if constexpr (requires { pass->CheckEndgameClaimPoint(); }) {
        if (pass) pass->CheckEndgameClaimPoint();
    }
}

template <class U>
void Block(U*, bool block) {
    if constexpr (requires { U::BlockInput(); U::UnblockInput(); }) {
        if (block) U::BlockInput();
        else U::UnblockInput();
    }
}

template <class U>
bool SceneChange(U* ui, int scene) {
    if constexpr (requires { ui->ChangeScene(scene); }) {
        if (ui) {
            ui->ChangeScene(scene);
            return true;
        }
    }
    return false;
}

BackendManager* Backend() { return BackendManager::Ins.get(); }

// Analytics wrappers by name: the backend's member when it has one.
#define PLANKORA_GAME_EVENT(NAME, ...)                                             \
    template <class B, class... Args>                                              \
    void Send_##NAME(B* backend, const Args&... args) {                            \
        if constexpr (requires { backend->NAME(args...); }) {                      \
            if (backend) backend->NAME(args...);                                   \
        }                                                                          \
    }
PLANKORA_GAME_EVENT(level_start)
PLANKORA_GAME_EVENT(level_start_bigLevel)
PLANKORA_GAME_EVENT(checkpoint_start)
PLANKORA_GAME_EVENT(level_stage)
PLANKORA_GAME_EVENT(level_fail)
PLANKORA_GAME_EVENT(booster_spend)
PLANKORA_GAME_EVENT(silver_ticket_spend)
PLANKORA_GAME_EVENT(golden_screw_spend)
PLANKORA_GAME_EVENT(ads_reward_offer)
PLANKORA_GAME_EVENT(button_press)
#undef PLANKORA_GAME_EVENT

}  // namespace

void GameScreenLinks::Report(const std::string& line) {
    engine::Log::Debug("Game screen event: " + line);
    if (onEvent) onEvent(line);
}

void GameScreenLinks::Click() {
    BoardFeedback::PlaySound(SOUND_TYPE::UI_CLICK);
    BoardFeedback::Vibrate();
}

void GameScreenLinks::PopupSound() { BoardFeedback::PlaySound(SOUND_TYPE::POPUP_CLICK); }

void GameScreenLinks::Vibrate() { BoardFeedback::Vibrate(); }

void GameScreenLinks::PlayGameMusic() {
    if (SoundManager::instance) SoundManager::instance->PlaySoundBackground(BACKGROUND_TYPE::GAME);
}

void GameScreenLinks::BlockInput() {
#ifdef PLANKORA_GAME_HAS_UI_MANAGER
    Block(static_cast<UIManager*>(nullptr), true);
#endif
}

void GameScreenLinks::UnblockInput() {
#ifdef PLANKORA_GAME_HAS_UI_MANAGER
    Block(static_cast<UIManager*>(nullptr), false);
#endif
}

void GameScreenLinks::ChangeScene(int scene) {
#ifdef PLANKORA_GAME_HAS_UI_MANAGER
    if (SceneChange(UIManager::instance.get(), scene)) return;
#endif
    engine::SceneManager::LoadScene(scene);
}

void GameScreenLinks::ShowInterstitial(const std::string& placement, std::function<void()> onFinish) {
    Report(Join({"interstitial", placement}));
    Interstitial(AdsManager::Ins.get(), placement, std::move(onFinish));
}

void GameScreenLinks::ShowRewardedAd(const std::string& placement, std::function<void()> onSuccess,
                                     std::function<void()> onFail) {
    Report(Join({"rewarded", placement}));
    Rewarded(AdsManager::Ins.get(), placement, std::move(onSuccess), std::move(onFail));
}

void GameScreenLinks::level_start(const std::string& level, const std::string& stage, const std::string& day) {
    Report(Join({"level_start", level, stage, day}));
    Send_level_start(Backend(), level, stage, day);
}

void GameScreenLinks::level_start_bigLevel(const std::string& level, const std::string& stage,
                                           const std::string& day) {
    Report(Join({"level_start_big", level, stage, day}));
    Send_level_start_bigLevel(Backend(), level, stage, day);
}

void GameScreenLinks::checkpoint_start(const std::string& level, const std::string& stage) {
    Send_checkpoint_start(Backend(), level, stage);
}

void GameScreenLinks::level_stage(const std::string& level, const std::string& stage, const std::string& status) {
    Send_level_stage(Backend(), level, stage, status);
}

void GameScreenLinks::level_fail(const std::string& level, const std::string& stage, int duration, int retry_stage,
                                 int click_time, int object_left, const std::string& lose_type) {
    Report(Join({"level_fail", level, stage, std::to_string(duration), std::to_string(retry_stage),
                 std::to_string(click_time), std::to_string(object_left), lose_type}));
    Send_level_fail(Backend(), level, stage, duration, retry_stage, click_time, object_left, lose_type);
}

void GameScreenLinks::booster_spend(const std::string& booster, const std::string& level, bool isNextLevel) {
    Report(Join({"booster_spend", booster, level, isNextLevel ? "2" : "1"}));
    Send_booster_spend(Backend(), booster, level, isNextLevel);
}

void GameScreenLinks::silver_ticket_spend(const std::string& place, const std::string& level, bool isNextLevel) {
    Report(Join({"silver_ticket_spend", place, level, isNextLevel ? "2" : "1"}));
    Send_silver_ticket_spend(Backend(), place, level, isNextLevel);
}

void GameScreenLinks::golden_screw_spend(const std::string& place, const std::string& level, bool isNextLevel,
                                         int value) {
    Report(Join({"golden_screw_spend", place, level, isNextLevel ? "2" : "1", std::to_string(value)}));
    Send_golden_screw_spend(Backend(), place, level, isNextLevel, value);
}

void GameScreenLinks::ads_reward_offer(const std::string& placement) { Send_ads_reward_offer(Backend(), placement); }

void GameScreenLinks::button_press(const std::string& type) {
    Report(Join({"button_press", type}));
    Send_button_press(Backend(), type);
}

void GameScreenLinks::OnSetUserProperty() { UserProperty(Backend()); }

void GameScreenLinks::CheckEndgameClaimPoint() {
    Report("battle_pass_check");
    EndgameClaim(BattlePassManager::Instance.get());
}

void GameScreenLinks::CloseBattlePassEndGame() {
#ifdef PLANKORA_GAME_HAS_PASS_END_GAME
    if (auto panel = BattlePassEndGameUI::Instance) {
        engine::GameObject* go = panel->gameObject();
        go->SetActive(false);
        engine::Destroy(go);
    }
#endif
}
