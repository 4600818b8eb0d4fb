#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Dispatch.h"
#include "foundation/ICurrencyCounters.h"
#include "foundation/IFormHome.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Routine;
class Text;
class Transform;
}  // namespace engine

namespace platform {
struct NetworkTimeReading;
enum class ShareResult;
}

class ButtonEndlessTreasure;
class LocalizeStringFormatter;
class PopupDaily;
class PopupDailyChallenge;
class PopupDailySkin;
class PopupEndlessTreasure;
class PopupLeaderboard;
class PopupLimitedOffer;
class PopupNoInternet;
class PopupRace;
class PopupRaceRegist;
class PopupRemoveAds;
class PopupSale;
class PopupSetting;
class PopupShopBG;
class PopupShopTicketBase;
class PopupSkin;
class PopupSkinTarget;
class PopupSpin;
class PopupSpinRewards;
class PopupStarterPack;
class PopupTournament;
class PopupTicketRewards;
class PopupTournamentRegist;
class PopupTriggerPack;
class UnlockSpin_Formatter;
enum class VipType;

// The screen of the Home scene: the start routine with its network clock, the one automatic popup
// of a visit, the badges and counters, the popup openers and Play. Reached as UIManager::formHome.
class FormHome : public engine::Component, public ICurrencyCounters, public IFormHome {
public:
    // Level caption and the animated screw of the current skin.
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> screwSkinAnim;

    // Popups of the screen, shown by activating their objects.
    engine::Ref<PopupSkin> popupSkin;
    engine::Ref<PopupDaily> popupDaily;
    engine::Ref<PopupNoInternet> popupNoInternet;
    engine::Ref<PopupStarterPack> popupStarterPack;
    engine::Ref<PopupTriggerPack> popupTriggerPack;
    engine::Ref<PopupLimitedOffer> popupLimitedOffer;
    engine::Ref<PopupDailyChallenge> popupDailyChallenge;
    engine::Ref<PopupDailySkin> popupDailySkin;
    engine::Ref<PopupSkinTarget> popupSkinTarget;
    engine::Ref<PopupShopTicketBase> popupShopTicket;  // meta/PopupShopTicket
    engine::Ref<engine::Component> popupSkipAds;  // meta/PopupSkipAds, the game screen's skip-ads offer, placed here too
    engine::Ref<PopupSpin> popupSpin;
    engine::Ref<PopupSpinRewards> popupSpinRewards;
    engine::Ref<PopupLeaderboard> popupLeaderboard;
    engine::Ref<PopupRemoveAds> popupRemoveAds;
    engine::Ref<PopupSale> popupSaleVip;
    engine::Ref<PopupSetting> popupSetting;
    engine::Ref<PopupShopBG> popupShopBg;
    engine::Ref<PopupTournament> popupTournament;
    engine::Ref<PopupTournamentRegist> popupTournamentRegist;
    engine::Ref<PopupRace> popupRace;
    engine::Ref<PopupRaceRegist> popupRaceRegist;
    engine::Ref<PopupEndlessTreasure> popupEndlessTreasure;
    engine::Ref<PopupTicketRewards> popupTicketReward;  // nothing in the game opens it
    engine::Ref<engine::Transform> popupContainer;

    // Daily reward.
    bool isDailyNoti = false;
    bool isDailyExtra = false;
    engine::Ref<engine::GameObject> dailyRewardNoti;
    engine::Ref<engine::GameObject> dailyRewardInfor;
    engine::Ref<LocalizeStringFormatter> dailyRewardInforText;
    // The info bubble now shown, if any.
    engine::Ref<engine::GameObject> currentInfor;

    // The home clock: network time of this visit on the device's local wall clock.
    engine::DateTime timeNow;
    bool isTakenTime = false;

    // Badges, gauges and buttons.
    engine::Ref<engine::GameObject> vipNoti;
    engine::Ref<engine::GameObject> spinGO;
    engine::Ref<engine::Image> spinProgressFill;
    engine::Ref<engine::Text> spinProgressText;
    engine::Ref<engine::GameObject> spinNoti;
    engine::Ref<engine::GameObject> skinNoti;
    engine::Ref<engine::GameObject> dailyChallengeNoti;
    engine::Ref<engine::GameObject> dailyChallengeInfor;
    engine::Ref<LocalizeStringFormatter> dailyChallengeInforText;
    engine::Ref<engine::GameObject> spinInfor;
    engine::Ref<UnlockSpin_Formatter> spinInforText;
    engine::Ref<engine::GameObject> iapBtn;
    engine::Ref<engine::GameObject> starterPackBtn;
    engine::Ref<engine::GameObject> ticketShopBtn;
    engine::Ref<engine::GameObject> limitedOfferBtn;
    engine::Ref<engine::Text> limitedOfferTimeCount;
    engine::Ref<LocalizeStringFormatter> limitedOfferPopTimeCount;
    engine::Ref<engine::GameObject> skipAdsHolder;
    engine::Ref<engine::Text> skipAdsTimeCount;
    engine::Ref<engine::GameObject> skipAdsOfferHolder;
    engine::Ref<engine::Text> skipAdsOfferTimeCount;
    engine::Coroutine skipAdsCountCoroutine;
    engine::Ref<engine::GameObject> buttonEndlessTreasure;
    engine::Ref<engine::Button> btTournament;
    engine::Ref<engine::Button> btRace;
    engine::Ref<engine::CanvasGroup> cgTourStatus;
    engine::Ref<engine::CanvasGroup> cgRaceStatus;
    engine::Ref<engine::GameObject> icNotiTour;
    engine::Ref<engine::GameObject> icNotiRace;

    // Progress chests.
    engine::Ref<engine::Transform> ticketFill;
    engine::Ref<engine::Transform> skinFill;
    engine::Ref<engine::GameObject> notiTicket;
    engine::Ref<engine::GameObject> notiSkin;
    engine::Ref<engine::Text> ticketRewardCount;
    engine::Ref<engine::Text> skinRewardCount;
    std::vector<int> ticketRewardTargets{10, 20, 30};
    std::vector<int> skinRewardTargets{10, 20, 30};

    // Currency counters and their icons, where reward tokens fly to.
    engine::Ref<engine::Text> homeTicketText;
    engine::Ref<engine::Text> homeSilverTicketText;
    engine::Ref<engine::Text> homeGoldenScrewText;
    engine::Ref<engine::Transform> ticketIcon;
    engine::Ref<engine::Transform> silverTicketIcon;
    engine::Ref<engine::Transform> goldenScrewIcon;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Start sequence, clock and automatic popup.
    engine::Routine IEStart();
    engine::Routine IEGetTimeInternet();
    void SetupBasic();
    void SetupAnim();
    void CheckDailyReward();
    void CheckPopupStarterPack();
    void OpenPopupDaily();
    void OpenPopupLimitedOffer();
    void OpenPopupStarterPack();
    void OpenPopupTriggerPack();
    void OpenPopupNoInternet();
    void CheckCurrentInfor();
    void StartGame();
    void ReloadSceneHome();

    // Badges, progress and counters.
    void CheckVIPNoti();
    void CheckSpinProgress();
    void CheckSkinNoti();
    void CheckDailyChallengeNoti();
    void DisableDailyNoti();
    void CheckIAP();
    void CheckStarterPack();
    void InitTicketProgress();
    void InitSkinProgress();
    void OpenTicketChestReward();
    void InitProgress() {}
    void CheckProgress() {}
    void CheckTicketChest() {}
    void CheckSkinChest() {}
    void CheckTicketShopBtn() {}
    void UpdateRectShopWhenNoAds() {}
    void SetupStarterPackPos() override {}
    void UpdateTicketInstant();
    void UpdateTicketsRun();
    void UpdateSilverTicketsRun();
    void UpdateGoldenScrewRun();
    // The counter of one token kind and the shop's (reward flies land here while the home screen shows).
    void RefreshCounters(int kind) override;

    // Events, offers and the other popup openers.
    void OpenPopupSetting();
    void OpenPopupLeaderboard();
    void OpenPopupLeadBoard();
    void OpenPopupSkin();
    void OpenPopupSkinTarget(int screwID, int levelTarget, const std::string& targetText);
    void OpenPopupDailySkin(int screwID);
    void OpenPopupShopBg();
    void OpenPopupShopTicket();
    void OpenPopupShopAndScrollToVip(VipType vipType) override;
    void OpenPopupShopAndScrollToBottom();
    void OpenPopupShopAndScrollToSilver();
    void OpenPopupShopAndScrollToGolden();
    void OpenPopupShopAndScrollToOrigin();
    void OpenPopupRemoveAds();
    void OpenPopupSkipAds();
    void OpenPopupSaleVip();
    void ClosePopupSaleVip();
    void OpenPopupDailyChallenge();
    void OpenPopupSpin();
    void OpenPopupSpinRewards();
    void OpenPopupSpinIAP();
    void OpenPopupTournament();
    void OpenPopupRace();
    bool CanJoinNewTour();
    bool CanJoinNewRace();
    void CheckEvent();
    void CheckTournament();
    void CheckRace();
    void UpdateShowButtonTournament();
    void UpdateNotiEvents();
    void FinishTournament(bool isContinue);
    void FinishRace(bool isContinue);
    void ResetEvent() {}
    void CheckLimitedOffer();
    static std::string ConvertTimeToString(int value);
    static std::string ConvertTimeNoHourToString(int value);
    void CheckRemainSkipAdsTime();
    void CheckRemainSkipAdsOfferTime();
    void StartEndlessTreasure();
    void CheckEndlessTreasure();
    void ShareGame();
    engine::Routine IEShare();
    void CallBackShare(platform::ShareResult result);
    static constexpr const char* SETTING_SHARE_LINK = "share.home_link";

    static constexpr double TIME_REQUEST_TIMEOUT = 5.0;

private:
    // Start sequence, clock and automatic popup.
    void RequestTime();
    void OnTimeResponse(const platform::NetworkTimeReading& reading);
    void ShowBubble(engine::GameObject* bubble, LocalizeStringFormatter* formatter, int level);

    // Badges, progress and counters.
    void RunCounter(engine::Text* text, int currency);

    // Events, offers and the other popup openers.
    engine::Routine LimitedOfferCountdown(int left);
    engine::Routine SkipAdsCountdown(int remain);
    engine::Routine SkipAdsOfferCountdown(int remain);
    engine::Routine IEShareGame();
    // Runs `scroll` on the shop 0.2 s later (game time), when the shop is still there.
    void ScrollShopLater(std::function<void(PopupShopTicketBase&)> scroll);

    engine::Coroutine skipAdsTimeCoroutine_;
    engine::Liveness timeLiveness_;  // time answers arriving after the screen is gone are dropped
    bool timeRoutineEnded_ = false;
    bool timeRequestPending_ = false;
    int timeAttempt_ = 0;
};
