#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/IFormGame.h"
#include "foundation/ICurrencyCounters.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class GameObject;
class Routine;
class Text;
class Transform;
}  // namespace engine

class LocalizeStringFormatter;
class PopupBooster;
class PopupChestPrize;
class PopupHint;
class PopupLevelChest;
class PopupLose;
class PopupPause;
class PopupRating;
class PopupShopTicketBase;
class PopupBoosterUI;
class PopupWarning;
class PopupWin;

// The screen of the game scene: the HUD (level caption, count-down, currency counters, booster
// buttons), the count-down of the step with its revives, and the openers of every level popup.
// Reached by other code through UIManager::formGame; the board reaches it through IFormGame.
class FormGame : public engine::Component, public IFormGame, public ICurrencyCounters {
public:
    static constexpr float REVIVE_SECONDS = 60;

    // The game screen of the loaded game scene, or null.
    static FormGame* Current();

    // Count-down and step set-up.
    int timePerLevel = 180;
    int timePerLevelStage1 = 60;
    engine::Ref<engine::Text> timeCountText;
    engine::TweenHandle countTween;
    int currentDuration = 0;
    int timeFullPlay = 0;
    int timeRevive = 0;
    bool isBlockPlay = false;
    engine::Ref<LocalizeStringFormatter> levelText;
    engine::Ref<engine::Text> testProgressText;
    engine::Ref<engine::GameObject> normHolder;
    engine::Ref<engine::GameObject> hardHolder;
    engine::Ref<engine::GameObject> descGO;
    engine::Ref<engine::Text> descText;
    engine::Ref<engine::Image> descOutline;  // the pill around the description
    engine::Ref<engine::GameObject> skipAdsHolder;
    engine::Ref<engine::Text> skipAdsTimeCount;
    engine::Ref<PopupWarning> popupWarning;
    engine::Ref<PopupBoosterUI> popupStartBooster;
    engine::Ref<PopupPause> popupPause;

    // Boosters.
    engine::Ref<engine::Button> replayBtn;
    engine::Ref<engine::Button> hintBtn;
    engine::Ref<engine::Button> screwBtn;
    engine::Ref<engine::Button> undoBtn;
    engine::Ref<engine::Button> hammerBtn;
    engine::Ref<engine::GameObject> screwGO;
    // The boosters' names under their cards, handed to UIManager::allBoosterText (white on dark-bottomed
    // backdrops).
    std::vector<engine::Ref<engine::Text>> boosterTexts;
    int ticketNeed = 1;
    bool isTwice = false;
    bool isThrice = false;
    bool isScrewTwice = false;
    bool isScrewThrice = false;
    bool isUndoTwice = false;
    bool isHammerTwice = false;
    bool isReviceBombTwice = false;
    bool isReviceBombThrice = false;
    bool isTimeTwice = false;
    bool isTimeThrice = false;
    bool isHammerBooster = false;

    // Counters; the icons are where flying reward tokens land.
    engine::Ref<engine::Text> ticketText;
    engine::Ref<engine::Text> silverTicketText;
    engine::Ref<engine::Text> goldenScrewText;
    engine::Ref<engine::Text> popupBoosterTicket;
    engine::Ref<engine::Transform> ticketIcon;
    engine::Ref<engine::Transform> silverTicketIcon;
    engine::Ref<engine::Transform> goldenScrewIcon;

    // Popups and effects.
    engine::Ref<PopupBooster> popupBooster;
    engine::Ref<PopupHint> popupHint;
    engine::Ref<PopupLose> popupLose;
    engine::Ref<PopupLose> popupLoseByBomb;
    engine::Ref<PopupWin> popupWin;
    engine::Ref<engine::GameObject> winGO;
    std::vector<engine::Ref<engine::GameObject>> allWinEffects;
    engine::Ref<PopupLevelChest> popupLevelChest;
    engine::Ref<PopupChestPrize> popupChestPrize;
    engine::Ref<PopupRating> popupRating;
    engine::Ref<PopupShopTicketBase> popupShopTicket;  // meta/PopupShopTicket
    engine::Ref<engine::Component> popupSkipAds;        // meta/PopupSkipAds, shown by activating it
    engine::Ref<engine::GameObject> popupRemoveAds;
    engine::Ref<engine::GameObject> popupCheat;
    bool isOpenCheat = false;
    std::vector<engine::Ref<engine::CanvasGroup>> allCgs;
    int isHideUI = 1;
    engine::Ref<engine::GameObject> reviveLoseShare;
    engine::Ref<engine::GameObject> reviveLoseNoHintShare;

    // Gives the bomb that went off its extra seconds (timer bomb, 30) or moves (move bomb, 5).
    // needs ItemBoomController::Revive: the bomb component sets this when it exists.
    static inline std::function<void(engine::GameObject* boomItem, int amount)> reviveBombItem;
    // The kind of a bomb object (ItemBoomController::bombType: 0 timer, 1 move); 0 when unset.
    static inline std::function<int(engine::GameObject* bomb)> bombTypeOf;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Set-up and count-down.
    static std::string ConvertTimeToString(int value);
    void SetupLevel();
    void OpenPopupWarning();
    void SetupCountTime();
    engine::Routine IEAddBonusTime(int bonusTime);
    void ReviveTime();
    // boomType: 0 timer bomb, 1 move bomb. False (and nothing changes) when the undo is refused.
    bool ReviveBomb(int boomType, engine::GameObject* boomItem);
    // Whether a bomb revive can take the last move back now (UndoManager::CheckCanUndo).
    bool CanReviveBomb() const;
    void PauseGame() override;
    void ResumeGame() override;
    // Pauses the count-down and keeps the next one started paused until ResumeGame (a popup holds the
    // board while the count-down starts).
    void HoldCountDown();
    void Pause();
    void OpenPopupPause();
    int GetTimePlay() const;
    int GetTimeRetry() const;
    int GetTimePlayHard() override;
    int GetDuration() const;
    // A popup of the level holds the board (shown and covering it); the warning's close looks at it.
    bool AnyLevelPopupOpen() const;
    // Starts the count-down as a level's opening popup closes: held while another popup holds the board,
    // with the board let go otherwise.
    void StartCountAfterPopup();

    // Boosters.
    void Replay();
    void Hint();
    void Screw();
    void Undo();
    void HammerBoosterAction();
    void RequireOnce();
    void RequireTwice();
    void RequireThrice();
    void OpenPopupBooster();
    // Sets the booster popup to booster `boosterId` paid in tickets or silver tickets, then opens it.
    void OfferBooster(int boosterId, bool silverTicket);
    void OpenPopupHint();
    void EnableButtons();
    void DisableButtons();
    // A booster the board cannot apply is not offered: its button and slot are hidden.
    void HideUnusableBoosters();
    void RemoveScrew() override;

    // Counters.
    void SetupTicketStatus() override;
    void SetupTicketStatusStep();
    // The price badges of the booster buttons follow the tiers of this step.
    void SetupBoosterPrices();
    void UpdateTicketTextRun();
    void UpdateSilverTicketTextRun();
    void UpdateGoldenScrewTextRun();
    // The counter of one token kind and the shop's (reward flies land here while the game screen shows).
    void RefreshCounters(int kind) override;
    void OpenTicketBtn();
    void OpenSilverTicketBtn();
    void OpenGoldenScrewBtn();
    void OpenPopupShopTicket();

    // Level popups.
    void OpenPopupLose() override;
    void OpenPopupLoseByBomb(engine::GameObject* bomb) override;
    void OpenPopupWinEasy() override;
    void OpenPopupWin() override;
    void OpenPopupLevelChest();
    void OpenPopupChestPrize();
    void OpenPopupRating();
    void OpenPopupSkipAds();
    void OpenPopupRemoveAds();
    void CheckPopupSkipAdsReplay();
    void CheckOpenSkipAdsAfterReward();
    void CheckRemainSkipAdsTime() override;
    void OpenExtraHoleOffer(bool directAd) override;

    // Marketing-build tools.
    void TogglePopupCheat();
    void ToggleHideUI();
    void CheatWin();
    void CheatNextLevel();
    void CheatPrevLevel();
    // The board index of a new level L (the catalogue's, a configured pair, or a random replay board).
    static int PickIndexLevel(int L, int levelCount, int currentIndex);

    // ---- Booster popup, hint and start boosters ----
    // The count-down of the step has run out (the step was lost on time) and no other has started since.
    bool CountDownOver() const { return countDefeated; }

    // IFormGame.
    bool IsBlockPlay() const override { return isBlockPlay; }
    void SetBlockPlay(bool blocked) override { isBlockPlay = blocked; }

private:
    void StartCountDown(int total);
    void CountUpdate(int value);
    void CountDone(int serial);
    void HideBattlePassEndGame();
    void RollCounter(engine::Ref<engine::Text> text, int target);
    engine::Routine SkipAdsBadge(int remaining);

    bool ShopShown() const;

    bool holdCountDown = false;
    int countSerial = 0;     // the count-down last started; an older one that ends does nothing
    bool countDefeated = false;
    engine::Coroutine bonusRoutine;
    engine::Coroutine skipAdsRoutine;
};
