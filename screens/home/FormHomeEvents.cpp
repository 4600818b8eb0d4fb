/*
 * Handles the home screen's buttons, its race and tournament events, its timed offers and sharing.
 * Button handlers give sound and vibration and open popups through IHomePopups or direct
 * references, some after checking level, connection or progress. Events alternate by the parity of
 * the device's day, but one already started keeps its button on other days. Timed items turn a
 * stored end time into seconds left once, then a coroutine counts that number down without reading
 * the clock again. Results go back into the save record and the config, which other checks here
 * read.
 */
#include "screens/home/FormHome.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameConst.h"
#include "foundation/GameManager.h"
#include "foundation/OleDate.h"
#include "foundation/VipInfo.h"
#include "platform/IShareSheet.h"
#include "platform/PlatformServices.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/common/UIFeedback.h"
#include "screens/common/UnlockSpin_Formatter.h"
#include "screens/home/FormHomeShared.h"
#include "screens/home/PopupSetting.h"
#include "services/BackendManager.h"

using namespace FormHomeShared;

namespace {

// Pads to two digits: 7 becomes "07" and 12 stays "12". Negative input would put the zero before
// the minus sign, so the time formatters clamp to zero first.
std::string TwoDigits(int v) { return (v <= 9 ? "0" : "") + std::to_string(v); }

// Gives the current minute in the unit that raceEndTime and tourEndTime are compared with.
int DeviceMinuteNumber() { return GameConst::MinuteNow(); }

// Sound and vibration are given even when the popup reference is empty.
template <class Popup>
void ShowWithSound(const engine::Ref<Popup>& popup) {
    if (popup) popup->Show();
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
}

// Same feedback for popups reached by kind through IHomePopups instead of a direct reference.
void ShowWithSound(FormHome& home, IHomePopups::Kind kind) {
    ShowPopup(home, kind);
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
}

}  // namespace

void FormHome::OpenPopupSetting() {
    CheckCurrentInfor();
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("open_setting");
    ShowWithSound(popupSetting);
}

void FormHome::OpenPopupLeaderboard() {
    CheckCurrentInfor();
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("open_leaderboard");
    ShowWithSound(*this, IHomePopups::Kind::Leaderboard);
}

// Unlike OpenPopupLeaderboard(), this sends no button event and plays no feedback, and it
// initialises the leaderboard after showing it.
void FormHome::OpenPopupLeadBoard() {
    CheckCurrentInfor();
    IHomePopups* popups = Popups();
    if (!popups) return;
    popups->Show(*this, IHomePopups::Kind::Leaderboard);
    popups->InitLeaderboard(*this);
}

void FormHome::OpenPopupSkin() {
    CheckCurrentInfor();
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("open_popup_skin");
    ShowPopup(*this, IHomePopups::Kind::Skin);
}

// The popup is shown first and then filled with the screw, level and text. Feedback follows even
// when no popups are available.
void FormHome::OpenPopupSkinTarget(int screwID, int levelTarget, const std::string& targetText) {
    CheckCurrentInfor();
    if (IHomePopups* popups = Popups()) {
        popups->Show(*this, IHomePopups::Kind::SkinTarget);
        popups->SetupSkinTarget(*this, screwID, levelTarget, targetText);
    }
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
}

void FormHome::OpenPopupDailySkin(int screwID) {
    CheckCurrentInfor();
    if (IHomePopups* popups = Popups()) {
        popups->Show(*this, IHomePopups::Kind::DailySkin);
        popups->SetupDailySkin(*this, screwID);
    }
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
}

void FormHome::OpenPopupShopBg() {
    CheckCurrentInfor();
    ShowWithSound(*this, IHomePopups::Kind::ShopBG);
}

namespace {

// Activates the shop object directly, without a show call. An empty reference still gives the
// click and vibration.
void ShowShop(const engine::Ref<PopupShopTicketBase>& shop) {
    if (shop) shop->gameObject()->SetActive(true);
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
}

}  // namespace

void FormHome::OpenPopupShopTicket() {
    CheckCurrentInfor();
    if (!Online()) {
        OpenPopupNoInternet();
        return;
    }
    ShowShop(popupShopTicket);
}

// Offline, the no-internet popup replaces the shop and no scroll is scheduled.
void FormHome::OpenPopupShopAndScrollToVip(VipType vipType) {
    CheckCurrentInfor();
    if (!Online()) {
        OpenPopupNoInternet();
        return;
    }
    ShowShop(popupShopTicket);
    ScrollShopLater([vipType](PopupShopTicketBase& shop) { shop.ScrollToVipPass(vipType); });
}

// Runs the scroll 0.2 seconds after the shop was activated. The shop reference is copied into the
// callback and tested there, so the delayed step does not depend on the popupShopTicket member
// still being set.
void FormHome::ScrollShopLater(std::function<void(PopupShopTicketBase&)> scroll) {
    engine::Ref<PopupShopTicketBase> shop = popupShopTicket;
    engine::Tween::DelayedCall(this, 0.2f, [shop, scroll = std::move(scroll)] {
        if (shop) scroll(*shop);
    });
}

// Starts the shop's own argument-free ScrollToVipPass() as a coroutine on the shop at once, where
// the other scroll variants go through ScrollShopLater().
void FormHome::OpenPopupShopAndScrollToBottom() {
    CheckCurrentInfor();
    ShowShop(popupShopTicket);
    if (popupShopTicket) popupShopTicket->StartCoroutine(popupShopTicket->ScrollToVipPass());
}

void FormHome::OpenPopupShopAndScrollToSilver() {
    CheckCurrentInfor();
    ShowShop(popupShopTicket);
    ScrollShopLater([](PopupShopTicketBase& shop) { shop.ScrollToSilver(); });
}

void FormHome::OpenPopupShopAndScrollToGolden() {
    CheckCurrentInfor();
    ShowShop(popupShopTicket);
    ScrollShopLater([](PopupShopTicketBase& shop) { shop.ScrollToGolden(); });
}

void FormHome::OpenPopupShopAndScrollToOrigin() {
    CheckCurrentInfor();
    ShowShop(popupShopTicket);
    ScrollShopLater([](PopupShopTicketBase& shop) { shop.ScrollToOrigin(); });
}

void FormHome::OpenPopupRemoveAds() {
    CheckCurrentInfor();
    if (!Online()) {
        OpenPopupNoInternet();
        return;
    }
    ShowWithSound(*this, IHomePopups::Kind::RemoveAds);
}

void FormHome::OpenPopupSkipAds() {
    CheckCurrentInfor();
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (popupSkipAds) popupSkipAds->gameObject()->SetActive(true);
}

void FormHome::OpenPopupSaleVip() {
    CheckCurrentInfor();
    ShowWithSound(*this, IHomePopups::Kind::SaleVip);
}

void FormHome::ClosePopupSaleVip() {
    if (IHomePopups* popups = Popups()) popups->Hide(*this, IHomePopups::Kind::SaleVip);
}

// The popup opens one level below the configured number: with an open level of 5, the fallback
// without a config, Level() must be at least 4. Past that gate, isTakenTime must be set or the
// no-internet popup appears. Below it, a bubble shows the open level.
void FormHome::OpenPopupDailyChallenge() {
    CheckCurrentInfor();
    GameConfig* config = Config();
    const int openLevel = config ? config->dailyChallengeOpenLevel : 5;
    if (Level() >= openLevel - 1) {
        if (!isTakenTime) {
            OpenPopupNoInternet();
            return;
        }
        ShowWithSound(*this, IHomePopups::Kind::DailyChallenge);
    } else {
        UIFeedback::Click();
        UIFeedback::Vibrate();
        ShowBubble(dailyChallengeInfor.get(), dailyChallengeInforText.get(), openLevel);
    }
}

// Has three outcomes: below level 2 a hint with a fixed "3", with full progress the spin popup,
// otherwise a hint with what is still missing. Target 10 and progress 7 also give "3", this time
// computed.
void FormHome::OpenPopupSpin() {
    CheckCurrentInfor();
    DataManager::Data* data = Data();
    GameConfig* config = Config();
    const int target = config ? config->spinTarget : 10;
    const int progress = data ? data->currentSpinProgress : 0;
    auto hint = [this](const std::string& param) {
        UIFeedback::Click();
        UIFeedback::Vibrate();
        if (!spinInfor) return;
        spinInfor->SetActive(true);
        if (spinInforText) spinInforText->SetAllParam(param, "");
        // Records the bubble as the one currently open.
        currentInfor = spinInfor;
    };
    if (Level() < 2) {
        hint("3");
    } else if (progress >= target) {
        UIFeedback::PopupClick();
        UIFeedback::Vibrate();
        if (IHomePopups* popups = Popups()) popups->ShowSpin(*this, false);
    } else {
        hint(std::to_string(target - progress));
    }
}

void FormHome::OpenPopupSpinRewards() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    ShowPopup(*this, IHomePopups::Kind::SpinRewards);
}

// Opens the same spin popup as OpenPopupSpin() but passes true, and does not look at level or
// progress.
void FormHome::OpenPopupSpinIAP() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    if (IHomePopups* popups = Popups()) popups->ShowSpin(*this, true);
}

// A tournament already started opens its running view with the join state off; otherwise the
// registration popup opens with the join state on. Feedback comes first, so the press is answered
// even if no popups are available.
void FormHome::OpenPopupTournament() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    DataManager::Data* data = Data();
    IHomePopups* popups = Popups();
    if (!popups) return;
    if (data && data->isStartTour) {
        popups->ShowTournament(*this);
        popups->SetJoinTournament(*this, false);
    } else {
        popups->Show(*this, IHomePopups::Kind::TournamentRegist);
        popups->SetJoinTournament(*this, true);
    }
}

// Follows the same pattern as OpenPopupTournament(), driven by isStartRace.
void FormHome::OpenPopupRace() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    DataManager::Data* data = Data();
    IHomePopups* popups = Popups();
    if (!popups) return;
    if (data && data->isStartRace) {
        popups->ShowRace(*this);
        popups->SetJoinRace(*this, false);
    } else {
        popups->Show(*this, IHomePopups::Kind::RaceRegist);
        popups->SetJoinRace(*this, true);
    }
}

// Tournaments can be joined on odd days and races on even ones, by the device's clock.
// CheckEvent() tests the same parity itself, so a change to the rule must be made in both places.
bool FormHome::CanJoinNewTour() { return engine::Clock::Device().Now().Day() % 2 == 1; }
bool FormHome::CanJoinNewRace() { return engine::Clock::Device().Now().Day() % 2 == 0; }

namespace {

void SetButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

// Changes the alpha only, so the marker's object stays active while invisible.
void SetMarker(const engine::Ref<engine::CanvasGroup>& group, bool shown) {
    if (group) group->alpha = shown ? 1.0f : 0.0f;
}

}  // namespace

// Decides which event buttons are visible. A started event shows its button on any day. An event
// not started is offered on its own parity, and that branch hides the other event's button unless
// the other has started. On day 14 with a running tournament, the race is offered and the
// tournament button stays.
void FormHome::CheckEvent() {
    DataManager::Data* data = Data();
    if (!data) return;
    const int day = engine::Clock::Device().Now().Day();
    if (data->isStartRace) {
        SetButton(btRace, true);
        // The marker appears in the minute the end is reached: with end and current minute both
        // 1000, the difference is 0 and the marker shows.
        SetMarker(cgRaceStatus, data->raceEndTime - DeviceMinuteNumber() <= 0);
    } else if (day % 2 == 0) {
        // CheckRace() sets this button again from its own conditions; the value here stands only
        // when it returns early for lack of a config.
        SetButton(btRace, true);
        CheckRace();
        if (!data->isStartTour) SetButton(btTournament, false);
    }
    if (data->isStartTour) {
        SetButton(btTournament, true);
        SetMarker(cgTourStatus, data->tourEndTime - DeviceMinuteNumber() <= 0);
    } else if (day % 2 == 1) {
        SetButton(btTournament, true);
        CheckTournament();
        if (!data->isStartRace) SetButton(btRace, false);
    }
}

// The button needs every condition at once, including an odd day and a connection. The unlock test
// is one below the configured level, and a tourStage equal to the number of stage levels already
// hides the button.
void FormHome::CheckTournament() {
    DataManager::Data* data = Data();
    GameConfig* config = Config();
    if (!data || !config) return;
    SetButton(btTournament, config->canTournament && CanJoinNewTour() && data->level >= config->lvUnlockEventTour - 1 &&
                                data->tourStage < static_cast<int>(config->tourStageLevels.size()) && Online());
    if (data->isStartTour) SetMarker(cgTourStatus, data->tourEndTime - DeviceMinuteNumber() <= 0);
}

void FormHome::CheckRace() {
    DataManager::Data* data = Data();
    GameConfig* config = Config();
    if (!data || !config) return;
    SetButton(btRace, data->level >= config->lvUnlockEventRace - 1 && Online() && !data->isFinishRace);
    if (data->isStartRace) SetMarker(cgRaceStatus, data->raceEndTime - DeviceMinuteNumber() <= 0);
}

// CheckTournament() runs last, so its conditions decide the button's final state.
void FormHome::UpdateShowButtonTournament() {
    DataManager::Data* data = Data();
    GameConfig* config = Config();
    if (!data || !config) return;
    SetButton(btTournament, config->canTournament && data->level >= 4 && data->tourStage <= 2 && Online());
    CheckTournament();
}

// The icons mark events not yet started. Only the Image component is switched, so the icon's
// object stays active.
void FormHome::UpdateNotiEvents() {
    DataManager::Data* data = Data();
    if (!data) return;
    if (icNotiTour)
        if (auto* image = icNotiTour->GetComponent<engine::Image>()) image->SetEnabled(!data->isStartTour);
    if (icNotiRace)
        if (auto* image = icNotiRace->GetComponent<engine::Image>()) image->SetEnabled(!data->isStartRace);
}

// The button and icons refresh right away, while the popup is ended half a second later. With
// isContinue set, that delayed step offers the next tournament on an odd day and otherwise runs
// CheckEvent() to choose the buttons again.
void FormHome::FinishTournament(bool isContinue) {
    UpdateShowButtonTournament();
    engine::Tween::DelayedCall(this, 0.5f, [this, isContinue] {
        if (IHomePopups* popups = Popups()) popups->EndTournament();
        if (isContinue) {
            if (CanJoinNewTour())
                OpenPopupTournament();
            else
                CheckEvent();
        }
    });
    UpdateNotiEvents();
}

// The saved flags change at once, so a CheckRace() made during the half-second delay already sees
// the race as finished. The delayed callback captures nothing from the screen.
void FormHome::FinishRace(bool isContinue) {
    if (DataManager::Data* data = Data()) {
        data->isFinishRace = true;
        data->isStartRace = false;
    }
    engine::Tween::DelayedCall(this, 0.5f, [] {
        if (IHomePopups* popups = Popups()) popups->EndRace();
    });
    SetButton(btRace, isContinue);
    SetMarker(cgRaceStatus, false);
}

// Drives one offer cycle: turn an armed flag into permission to start, continue a running window,
// or open a new one when allowed. It ends by either hiding the offer or starting the countdown.
void FormHome::CheckLimitedOffer() {
    DataManager::Data* data = Data();
    GameConfig* config = Config();
    if (!data || !config) return;
    // The reference picks one of two one-shot flags, depending on whether a purchase was made, so
    // clearing it clears the saved field itself. This happens before the permission check below,
    // so the right to start is kept while offers are switched off.
    bool& armed = data->isPurchaseIAP ? data->preStartLimitedOfferFirstPurchase : data->preStartLimitedOffer;
    if (armed) {
        armed = false;
        data->canStartLimitedOffer = true;
    }
    if (!config->isAllowLimitedOffer) {
        config->isOnLimitedOffer = false;
        return;
    }
    const engine::DateTime now = timeNow;
    auto secondsTo = [&now](double oleDate) {
        return static_cast<int>(OleDate::ToDateTime(oleDate).SecondsSince(now));
    };
    // newLimitedTest holds the window's end as an OLE date, with 0 meaning that none was set.
    int left = data->newLimitedTest != 0 ? secondsTo(data->newLimitedTest) : 0;
    if (left > 0) {
        // A window with time left is still closed once all three offer flags are set.
        if (data->isLimitedOffer1 && data->isLimitedOffer2 && data->isLimitedOffer3) {
            SetActive(limitedOfferBtn, false);
            config->isOnLimitedOffer = false;
            return;
        }
    } else {
        // A new window needs the reset time to be absent or past, permission to start, and no
        // active VIP.
        const bool resetPassed = data->limitedOfferResetTime == 0 || secondsTo(data->limitedOfferResetTime) <= 0;
        GameManager* game = GameManager::Get();
        const bool vip = game && game->IsStillVip();
        if (resetPassed && data->canStartLimitedOffer && !vip) {
            data->canStartLimitedOffer = false;
            // Both times count from the start. An offer opened at 12:00 ends at 14:00, and the
            // next cannot open before 22:00. The result is saved at once.
            data->newLimitedTest = OleDate::FromDateTime(now.AddHours(2));
            data->limitedOfferResetTime = OleDate::FromDateTime(now.AddHours(10));
            data->isLimitedOffer1 = data->isLimitedOffer2 = data->isLimitedOffer3 = false;
            if (DataManager* dataManager = DataManager::Get()) dataManager->SaveData();
        }
        // Recomputed because the block above may have set a new end. With no end stored, -1
        // selects the hiding branch; exactly 0 passes on to a countdown that hides the button
        // immediately.
        left = data->newLimitedTest != 0 ? secondsTo(data->newLimitedTest) : -1;
        if (left < 0) {
            config->isOnLimitedOffer = false;
            SetActive(limitedOfferBtn, false);
            return;
        }
    }
    SetActive(limitedOfferBtn, true);
    config->isOnLimitedOffer = true;
    StartCoroutine(LimitedOfferCountdown(left));
}

// Subtracts before showing, so 7200 seconds start at 01:59:59 and the last second reads 00:00:00.
// When the loop ends, the config flag and the button are cleared together.
engine::Routine FormHome::LimitedOfferCountdown(int left) {
    while (left > 0) {
        --left;
        const std::string text = ConvertTimeToString(left);
        if (limitedOfferTimeCount) limitedOfferTimeCount->SetText(text);
        if (limitedOfferPopTimeCount) limitedOfferPopTimeCount->SetAllParam(text, "");
        co_await engine::WaitForSeconds(1);
    }
    if (GameConfig* config = Config()) config->isOnLimitedOffer = false;
    SetActive(limitedOfferBtn, false);
}

// Splits seconds into padded parts: 3725 gives 1 hour, 125 seconds left, hence "01:02:05".
std::string FormHome::ConvertTimeToString(int value) {
    // A time already past reads as zero instead of negative parts ("0-1:0-5").
    value = std::max(0, value);
    const int h = value / 3600;
    const int m = (value - 3600 * h) / 60;
    const int s = (value - 3600 * h) % 60;
    return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

// Leaves the hours out below 3600 and does not pad them above: 125 gives "02:05" and 3725 gives
// "1:02:05".
std::string FormHome::ConvertTimeNoHourToString(int value) {
    value = std::max(0, value);
    const int h = value / 3600;
    const int m = (value - 3600 * h) / 60;
    const int s = (value - 3600 * h) % 60;
    if (value < 3600) return TwoDigits(m) + ":" + TwoDigits(s);
    return std::to_string(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

namespace {

// Measures against GameManager's local time, not the timeNow used by the limited offer. The result
// is negative once the end has passed, and 0 without a GameManager.
int SecondsToGameClock(const engine::DateTime& end) {
    GameManager* game = GameManager::Get();
    if (!game) return 0;
    return static_cast<int>(end.SecondsSince(game->GetTimeLocal()));
}

}  // namespace

void FormHome::CheckRemainSkipAdsTime() {
    if (GameConfig* config = Config()) {
        // Called before endSkipAdsTime is read, so a change it makes to that time is included in
        // the countdown.
        config->CheckRemainSkipAdsTime();
        // One badge countdown at a time: an older one would hide the badge while the new one counts.
        if (skipAdsTimeCoroutine_) StopCoroutine(skipAdsTimeCoroutine_);
        skipAdsTimeCoroutine_ = StartCoroutine(SkipAdsCountdown(SecondsToGameClock(config->endSkipAdsTime)));
    }
}

// Shows the value before subtracting and stops at zero: 3 displays 3, 2, 1 and then hides the
// badge. A start of zero or less hides it without a wait.
engine::Routine FormHome::SkipAdsCountdown(int remain) {
    SetActive(skipAdsHolder, true);
    while (remain > 0) {
        if (skipAdsTimeCount) skipAdsTimeCount->SetText(ConvertTimeNoHourToString(remain));
        --remain;
        co_await engine::WaitForSeconds(1);
    }
    SetActive(skipAdsHolder, false);
}

// Stops the earlier countdown before starting another, so two of them do not write to the same
// text. The capping check runs here and again when the countdown ends.
void FormHome::CheckRemainSkipAdsOfferTime() {
    GameConfig* config = Config();
    if (!config) return;
    if (skipAdsCountCoroutine) StopCoroutine(skipAdsCountCoroutine);
    skipAdsCountCoroutine = StartCoroutine(SkipAdsOfferCountdown(SecondsToGameClock(config->endSkipAdsOfferTime)));
    config->CheckCappingAfterRemainTime();
}

engine::Routine FormHome::SkipAdsOfferCountdown(int remain) {
    SetActive(skipAdsOfferHolder, true);
    // Unlike the badge countdown, this includes zero: a start of 3 shows 3, 2, 1, 0 and takes four
    // one-second waits.
    while (remain >= 0) {
        if (skipAdsOfferTimeCount) skipAdsOfferTimeCount->SetText(ConvertTimeToString(remain));
        --remain;
        co_await engine::WaitForSeconds(1);
    }
    SetActive(skipAdsOfferHolder, false);
    if (GameConfig* config = Config()) config->CheckCappingAfterRemainTime();
}

// The save record is read after GameManager has started the event, so the button follows the new
// state.
void FormHome::StartEndlessTreasure() {
    if (GameManager* game = GameManager::Get()) game->StartEndlessTreasure();
    DataManager::Data* data = Data();
    SetActive(buttonEndlessTreasure, data && data->canEndlessTreasure);
}

// A possible reset comes before finishing: when both apply, the event restarts and the finish step
// is skipped. Otherwise the button is set after any finish, from the updated record.
void FormHome::CheckEndlessTreasure() {
    GameManager* manager = GameManager::Get();
    if (manager && manager->CanResetEndlessTreasure()) {
        StartEndlessTreasure();
        return;
    }
    if (manager && manager->CanFinishEndlessTreasure()) manager->FinishEndlessTreasure();
    DataManager::Data* data = Data();
    SetActive(buttonEndlessTreasure, data && data->canEndlessTreasure);
}

namespace {

constexpr const char* SHARE_TEXT = "Plankora share";
constexpr const char* SHARE_TITLE = "Try plankora";
constexpr const char* DEFAULT_SHARE_LINK = "https://plankora.example.invalid/share";

// A link stored in the settings takes precedence over the built-in default.
std::string ShareLink() { return engine::Settings::GetString(FormHome::SETTING_SHARE_LINK, DEFAULT_SHARE_LINK); }

}  // namespace

void FormHome::ShareGame() { StartCoroutine(IEShareGame()); }

engine::Routine FormHome::IEShareGame() {
    co_await engine::NextFrame();
    // The sheet's answer may come after the screen is gone: the callback holds no reference to it.
    platform::PlatformServices::ShareSheet().Share({SHARE_TITLE, SHARE_TEXT, ShareLink()}, [](platform::ShareResult) {});
}

engine::Routine FormHome::IEShare() {
    co_await engine::NextFrame();
    // The social composer: the text and link, no title.
    platform::PlatformServices::ShareSheet().Share({"", SHARE_TEXT, ShareLink()}, [](platform::ShareResult) {});
}

void FormHome::CallBackShare(platform::ShareResult) {}
