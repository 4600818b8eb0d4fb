#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "foundation/ICurrencyCounters.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine
class ChallengeLevelManager;
class PopupChallengeBooster;
class PopupChallengeLose;
class PopupChallengePause;
class PopupChallengeTut;
class PopupChallengeWin;
class PopupShopTicketBase;

// The Challenge scene's screen: the countdown, the board's input gate, the restart and pause buttons
// and the screen's popups (tutorial, pause, lose, revive, win, the currency shop). Reached as
// UIManager::formChallenge.
class FormChallenge : public engine::Component, public ICurrencyCounters {
public:
    static constexpr int REVIVE_SECONDS = 60;

    bool isBlockPlay = false;  // taps on the board are ignored while set
    int timePerLevel = 0;
    engine::Ref<engine::Text> timeCountText;
    engine::TweenHandle countTween;
    int currentDuration = 0;  // seconds left, as the countdown last showed
    engine::Ref<PopupChallengeWin> popupChallengeWin;
    engine::Ref<PopupChallengeLose> popupChallengeLose;
    engine::Ref<PopupChallengePause> popupChallengePause;
    engine::Ref<PopupChallengeTut> popupChallengeTut;
    engine::Ref<PopupChallengeBooster> popupChallengeBooster;
    engine::Ref<PopupShopTicketBase> popupShopTicket;  // meta/PopupShopTicket
    int timePlayed = 0;  // nothing reads or writes it
    bool isLoseOnce = false;  // the attempt's revive has been used
    // Paused by a popup or the win: a drop that ends meanwhile leaves the gate shut.
    bool isPaused = false;

    // The screen's HUD: the silver-ticket balance, the day played, the marketing build's win button.
    engine::Ref<engine::Text> silverTicketText;
    engine::Ref<engine::Text> dateText;
    engine::Ref<engine::Button> cheatWinBtn;

    // The live challenge screen (the one of the current scene), or null.
    static FormChallenge* Current();
    // Builds the screen's canvas, HUD and popups; the manager, when given, gets its win effect and
    // result-picture parts.
    static FormChallenge* Create(ChallengeLevelManager* manager = nullptr);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetupCountTime();
    static std::string ConvertTimeToString(int value);
    void PauseGame();
    void ResumeGame();
    void PauseBtn();
    void OpenPopupPause();
    void OpenPopupChallengeBooster();
    void OpenPopupShopTicket();
    void OpenPopupChallengeTut();
    void OpenPopupLose();
    void OpenPopupWin();
    int GetPlayTime() const;
    void ReviveTime();
    void Replay();
    void CheatWin();

    // The silver-ticket balance on the HUD.
    void UpdateTicketText();
    // Reward flies land on the shop's counters while the challenge screen shows.
    void RefreshCounters(int kind) override;

private:
    void StartCountDown(int seconds);
};
