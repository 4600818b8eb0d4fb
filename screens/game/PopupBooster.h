#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
class LocalizeStringFormatter;

// The booster offer of a level step. Eight boosters, told apart by their id: 0 replay the step, 1 hint,
// 2 remove a screw, 3 extra hole, 4 extra time, 5 undo, 6 hammer, 7 bomb revive. The selected booster
// is paid with tickets or silver tickets at the game screen's price tier (1, 2 or 3 units), or at
// tier 1 with a rewarded ad (optionally from a daily bank of ad slots that refills over time), a share
// in place of the ad, or for free while a skip-ads period runs; then it takes effect on the board.
// PopupBooster.cpp holds the set-up, the layouts and the ad slots; PopupBoosterUse.cpp the payments, the
// uses and the closing.
class PopupBooster : public engine::Component {
public:
    static constexpr int BOOSTER_COUNT = 8;
    static constexpr float PAY_PAUSE = 0.5f;     // input blocked between paying and the booster's effect
    static constexpr float UNSCREW_GATE = 0.2f;  // the board opens this long after the unscrew is paid

    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<engine::Image> boosterImg;
    engine::Ref<LocalizeStringFormatter> boosterDesc;
    engine::Ref<engine::Text> ticketText;
    engine::Ref<engine::Text> silverTicketText;
    int currentBoosterId = 1;
    engine::Ref<engine::GameObject> prevGO;  // shown again when this popup closes (the lose popup)
    std::string replayIcon = "icon/replay";
    std::string replayStr;
    std::string hintIcon = "icon/hint";
    std::string hintStr;
    bool isLoseHint = false;
    std::string screwIcon = "icon/wrench";
    std::string screwStr;
    std::string holeIcon = "icon/plus";
    std::string holeStr;
    std::string timeIcon = "icon/clock";
    std::string timeStr;
    std::string undoIcon = "icon/undo";
    std::string undoStr;
    std::string hammerIcon = "icon/hammer";
    std::string hammerStr;
    engine::Ref<engine::GameObject> adsClaimBtn;
    engine::Ref<engine::GameObject> shareClaimBtn;
    engine::Ref<engine::GameObject> ticketHolder;
    engine::Ref<engine::GameObject> ticketClaimBtn;
    engine::Ref<engine::GameObject> ticketTwiceClaimBtn;
    engine::Ref<engine::GameObject> ticketThriceClaimBtn;
    bool isSilverTicket = false;
    engine::Ref<engine::GameObject> silverTicketHolder;
    engine::Ref<engine::GameObject> silverTicketClaimBtn;
    engine::Ref<engine::GameObject> silverTicketTwiceClaimBtn;
    engine::Ref<engine::GameObject> silverTicketThriceClaimBtn;
    engine::Ref<engine::GameObject> adsClaimCountBtn;
    int timeRefill = 600;
    int slotMax = 3;
    engine::Ref<engine::Text> countTimeText;
    engine::Ref<engine::Text> adsProgressText;
    engine::TweenHandle currentAdsCountTween;
    engine::Coroutine ieCountTime;
    engine::Ref<engine::GameObject> adsClaimTimeHolder;
    engine::Ref<engine::GameObject> skipAdsHolder;
    engine::Ref<engine::GameObject> holeConfig;
    engine::Ref<engine::GameObject> adsHoleConfig;
    engine::Ref<engine::GameObject> ticketHoleConfig;
    engine::Ref<engine::GameObject> timerBomb;
    engine::Ref<engine::GameObject> moveBomb;
    int boomType = 0;  // BoomType: 0 timer, 1 move
    engine::Ref<engine::GameObject> boombLose;

    // Starts the hammer on the board (Level::UserBoosterHammer); until the board has the hammer it is
    // unset and the hammer is not offered.
    static inline std::function<void()> userBoosterHammer;

    // ---- Set-up (PopupBooster.cpp) ----
    void SetUp(int boosterId);
    void SetUpBoomb(int type, engine::GameObject* bomb);
    void SetupReplay();
    void SetupHint();
    void SetupScrew();
    void SetupHole();
    void SetupTime();
    void SetupUndo();
    void SetupHammer();
    // The four layouts of the payment buttons.
    void SetupNormal();
    void SetupShare();
    void SetupTwice();
    void SetupThrice();
    // Seconds as minutes and seconds: 600 gives "10:00", 3600 "60:00".
    static std::string ConvertIntToTime(int timeInt);
    void OnEnable() override;
    void OnDisable() override;

    // ---- Payments (PopupBoosterUse.cpp) ----
    void UseTicket();
    void UseSilverTicket();
    void UseShare();
    void UseSkipAds();
    // A rewarded ad, uncounted (it counts towards the day's free ads) or from the slot bank.
    void WatchBooster();
    void WatchBoosterCount();
    void OpenPopupShopTicket();
    void Close();
    void ClosePause();

    // ---- Uses, one per booster (PopupBoosterUse.cpp) ----
    void UseBoosterReplay();
    void UseBoosterReplaySkipAds();
    void UseBoosterHint();
    void UseBoosterScrew();
    void UseBoosterHole();
    void UseReviveTime();
    void UseUndo();
    void UseHammer();
    void ReviveBomb();
    // The effect of booster `id` once it is paid for, shared or free.
    void UseBoosterEffect(int id);

    // Whether the board has what booster `id` acts on (the hammer needs the board's hammer).
    static bool CanApply(int id);
    // The analytics name of a bomb type as declared ("Timer", "Move").
    static std::string BoomTypeName(int type);

    static PopupBooster* Create(engine::Transform* parent);

private:
    // ---- PopupBooster.cpp ----
    void ShowPicture(const std::string& sprite, const std::string& term, const std::string& title);
    void LayoutButtons();
    // The currency's button of a tier (1, 2, 3) shown, every other currency button hidden.
    void ShowCurrencyButton(int tier);
    void CheckResetAdsCount();
    engine::Routine IECountTimeLeft(int timeLeft);
    void StopCountTime();
    void CheckHoleConfig();
    // The visible buttons of the payment row, spread evenly about its middle.
    void ArrangeRow();

    // ---- PopupBoosterUse.cpp ----
    // Whether the selected booster can take effect now; tells the player when not (nothing is charged).
    bool CheckCanUse();
    void PayWithCurrency(bool silver);
    // The press label, spend event and use of a booster paid with currency, in the booster's order.
    void ApplyPaid(bool silver, int tier);
    void ApplyShared();
    void ApplyRewarded(bool counted);
    // The placement of the rewarded ad of the selected booster.
    std::string AdPlacement() const;
    void SendBoosterSpend(const std::string& booster);
    void RaiseCounter(int& counter);

    engine::Ref<engine::GameObject> paymentRow;
    engine::Ref<LocalizeStringFormatter> boosterTitle;  // the ribbon: the booster's name
};
