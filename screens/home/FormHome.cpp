/*
 * Runs the home screen's start sequence, fetches the time its daily features depend on, and
 * chooses which popup may open by itself. IEStart sets up the badges without waiting for the
 * clock, while IEGetTimeInternet runs beside it and asks for network time until an answer arrives.
 * Once timeNow is set, the daily checks run in turn and CheckPopupStarterPack makes its choice
 * last, from the state they left. Popup openers mostly go through the IHomePopups seam, and
 * lasting state lives in the save record and GameConfig.
 */
#include "screens/home/FormHome.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/net/Reachability.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameConst.h"
#include "foundation/GameManager.h"
#include "foundation/SoundManager.h"
#include "foundation/UIManager.h"
#include "foundation/ICurrencyCounters.h"
#include "foundation/IFormHome.h"
#include "foundation/Seam.h"
#include "foundation/VipInfo.h"
#include "platform/INetworkTime.h"
#include "platform/PlatformServices.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/UIFeedback.h"
#include "screens/home/FormHomeShared.h"
#include "screens/home/PopupNoInternet.h"
#include "services/BackendManager.h"

namespace FormHomeShared {

// Both accessors hand on the caller's source location, so the lookup receives the place that asked
// and not this helper.
DataManager::Data* Data(std::source_location where) { return DataManager::Record(where); }
GameConfig* Config(std::source_location where) { return GameConfig::Get(where); }

IHomePopups* Popups() { return Seam<IHomePopups>::Get(); }

void ShowPopup(FormHome& home, IHomePopups::Kind kind) {
    if (IHomePopups* popups = Popups()) popups->Show(home, kind);
}
// Stored levels count from 0, which is also the answer without a record; captions and unlock
// levels count from 1, hence the plus or minus 1 in the callers.
int Level(std::source_location where) {
    DataManager::Data* data = Data(where);
    return data ? data->level : 0;
}
bool Online() { return engine::Reachability::IsOnline(); }

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace FormHomeShared

using namespace FormHomeShared;

void FormHome::Awake() {
    // The seams are filled in Awake, before this screen's Start, and the UIManager entry is taken
    // only while it is empty.
    Seam<ICurrencyCounters>::Plug(this, this);
    Seam<IFormHome>::Plug(this, this);
    if (UIManager* ui = UIManager::Peek(); ui && !ui->formHome) ui->formHome = this;
}

void FormHome::Start() { StartCoroutine(IEStart()); }

void FormHome::Update() {
    // Hides the bubble but keeps the reference; CheckCurrentInfor is what forgets it.
    if (currentInfor && engine::Input::GetMouseButtonDown(0)) currentInfor->SetActive(false);
}

// Answers to a time request still under way are tied to this liveness, so revoking it keeps the
// callback from touching a destroyed screen.
void FormHome::OnDestroy() { timeLiveness_.Revoke(); }

engine::Routine FormHome::IEStart() {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    if (SoundManager* sound = SoundManager::Get()) sound->PlaySoundBackground(BACKGROUND_TYPE::HOME);
    if (GameConfig* config = Config()) config->dailyRetry = 0;
    SetupBasic();
    // Started as a routine of its own: the network may take long or never answer, and the checks
    // below must not wait for it.
    StartCoroutine(IEGetTimeInternet());
    if (IHomePopups* popups = Popups()) popups->SetupScrewSkinTab(*this);
    CheckSkinNoti();
    CheckIAP();
    CheckStarterPack();
    CheckEvent();
    CheckVIPNoti();
    CheckSpinProgress();
    UpdateNotiEvents();
    UpdateTicketInstant();
    CheckRemainSkipAdsTime();
    CheckRemainSkipAdsOfferTime();
    if (DataManager::Data* data = Data()) {
        if (GameConfig* config = Config()) {
            // The comparison is strict: with a start level of 10, the treasure first starts at
            // stored level 11. The flag is set between start and check, so later visits only
            // check.
            const bool above = data->level > config->levelStartEndlessTreasure;
            if (data->startedEndlessTreasure) {
                if (above) CheckEndlessTreasure();
            } else if (above) {
                StartEndlessTreasure();
                data->startedEndlessTreasure = true;
                CheckEndlessTreasure();
            }
        }
    }
    if (BackendManager* backend = BackendManager::Get()) {
        if (DataManager::Data* data = Data()) {
            // A failure to report the property is logged and goes no further, since it must not
            // break the home screen.
            try {
                backend->OnSetUserProperties_Day(data->countDayPlayed);
            } catch (const std::exception& e) {
                engine::Log::Warning(std::string("Home: user_day property failed: ") + e.what());
            }
        }
    }
}

engine::Routine FormHome::IEGetTimeInternet() {
    // With the time cheat on, the device clock stands in for the network, and isTakenTime makes
    // the request loop below be skipped.
    if (GameConfig* config = Config(); config && config->isCheatTime) {
        timeNow = engine::Clock::Device().Now();
        CheckDailyReward();
        CheckDailyChallengeNoti();
        isTakenTime = true;
    }
    co_await engine::NextFrame();
    while (!isTakenTime) {
        // Raised before the request goes out. Were it raised afterwards, an answer delivered
        // during the call would be overwritten and the wait would never end.
        timeRequestPending_ = true;
        RequestTime();
        // The request runs off the main thread; its result arrives on the main thread.
        co_await engine::WaitWhile([this] { return timeRequestPending_; });
        if (isTakenTime) break;
        // An answer without a usable time ends the routine here, so none of the daily checks, the
        // limited offer or the automatic popup follow.
        if (timeRoutineEnded_) co_return;
        co_await engine::WaitForSeconds(1);
    }
    // The steps are spread out: daily reward 1 s after the clock is known, daily challenge at 2 s,
    // limited offer at 3 s and the automatic popup at 3.5 s. The popup has to come after
    // CheckDailyReward, whose isDailyNoti it reads.
    co_await engine::WaitForSeconds(1);
    CheckDailyReward();
    co_await engine::WaitForSeconds(1);
    CheckDailyChallengeNoti();
    co_await engine::WaitForSeconds(1);
    CheckLimitedOffer();
    engine::Tween::DelayedCall(this, 0.5f, [this] { CheckPopupStarterPack(); });
}

void FormHome::RequestTime() {
    // Counted so that OnTimeResponse logs only the first failure of a series of retries.
    ++timeAttempt_;
    // The same network time as the game clock's date-header source.
    platform::PlatformServices::NetworkTime().Request(
        platform::NetworkTimeSource::DateHeader, TIME_REQUEST_TIMEOUT, timeLiveness_.Watch(),
        [this](const platform::NetworkTimeReading& reading) { OnTimeResponse(reading); });
}

void FormHome::OnTimeResponse(const platform::NetworkTimeReading& reading) {
    // Cleared for every outcome, because IEGetTimeInternet waits on it; the flags set below then
    // tell that loop whether to stop, finish or ask again.
    timeRequestPending_ = false;
    using Outcome = platform::NetworkTimeReading::Outcome;
    // No answer (an HTTP error status included) is retried; an answer without a usable time ends the
    // attempt for this visit.
    switch (reading.outcome) {
        case Outcome::NetworkError:
            if (timeAttempt_ == 1)
                engine::Log::Info("Home: time request failed (" + reading.problem + "), retrying every second");
            return;
        case Outcome::NoTime:
            engine::Log::Warning("Home: no usable time (" + reading.problem + "); no home clock this visit");
            timeRoutineEnded_ = true;
            return;
        case Outcome::Time:
            // Converted to local time so that day numbers change at the player's midnight, not at
            // UTC midnight.
            timeNow = engine::Clock::Device().ToLocal(reading.utcMs);
            isTakenTime = true;
            return;
    }
}

void FormHome::SetupBasic() {
    SetupAnim();
    if (levelText)
        LocalizeStringFormatter::Attach(levelText.get(), "home_level",
                                        std::to_string(DataManager::SaturatingAdd(Level(), 1)));
}

void FormHome::SetupAnim() {
    if (!screwSkinAnim) return;
    GameConfig* config = Config();
    if (!config) return;
    DataManager::Data* data = Data();
    if (!data) return;
    const ScrewSkinData& skin = config->GetScrewData(data->currentScrewSkin);
    screwSkinAnim->SetSprite(skin.screwSpr);
    screwSkinAnim->color = skin.balloonColor;
}

void FormHome::CheckDailyReward() {
    DataManager::Data* data = Data();
    GameConfig* config = Config();
    if (!data || !config) return;
    const int today = GameConst::DayNumber(timeNow);
    // Compares the zero-based level with the one-based unlock level: for an unlock level of 4,
    // stored level 2 is locked and 3 is open.
    const bool locked = data->level < config->openDailyRewardLevel - 1;
    if (data->lastDailyDay == today || locked) {
        isDailyNoti = false;
        SetActive(dailyRewardNoti, false);
    } else {
        isDailyNoti = true;
        SetActive(dailyRewardNoti, true);
        // A record past the last card (or a longer cycle of an older version) starts the cycle again.
        if (data->currentDailyReward >= 7) {
            data->isResetDaily = true;
            data->currentDailyReward = 0;
        }
    }
    if (data->lastExtraDay == today || locked) {
        isDailyExtra = false;
        SetActive(dailyRewardNoti, false);
    } else {
        isDailyExtra = true;
        SetActive(dailyRewardNoti, true);
    }
}

// Opens at most one popup, in a fixed order: daily reward, limited offer, then the starter or
// trigger pack. Each stage that applies returns, even when it ends up showing nothing.
void FormHome::CheckPopupStarterPack() {
    DataManager::Data* data = Data();
    GameConfig* config = Config();
    if (!data || !config) return;
    if (data->level >= config->openDailyRewardLevel - 1 && isDailyNoti && config->canPopDailyReward) {
        // Cleared before opening, so the daily reward does not pop up by itself again until the
        // config flag is set anew.
        config->canPopDailyReward = false;
        if (IHomePopups* popups = Popups()) popups->SetDailyCheckAfterClose(*this);
        OpenPopupDaily();
        return;
    }
    if (config->isAllowLimitedOffer && config->isOnLimitedOffer) {
        // A running offer ends the choice even within its capping time, so no pack is shown in its
        // place. Both times compared come from the home clock.
        if (timeNow.SecondsSince(config->lastLimitedOfferTrigger) > config->triggerPopLimitedOfferCapping) {
            config->lastLimitedOfferTrigger = timeNow;
            OpenPopupLimitedOffer();
        }
        return;
    }
    // While no game has been played, a first visit only sets isStarterPackFirstOpen; a later one,
    // with the pack not yet shown, falls through to the offer below. After a game the trigger pack
    // is tried instead, and offline nothing changes.
    if (config->isShownStarterPack || !data->isStarterPackFirstOpen || config->isPlayedGame) {
        if (!config->isPlayedGame) {
            data->isStarterPackFirstOpen = true;
        } else if (Online()) {
            data->isStarterPackFirstOpen = true;
            OpenPopupTriggerPack();
        }
        return;
    }
    if (!Online()) return;
    // OpenPopupStarterPack returns at once when this flag is set, so the trigger pack takes its
    // place.
    if (data->isStarterPack_WhiteValentine)
        OpenPopupTriggerPack();
    else
        OpenPopupStarterPack();
    config->isShownStarterPack = true;
}

void FormHome::ShowBubble(engine::GameObject* bubble, LocalizeStringFormatter* formatter, int level) {
    if (!bubble) return;
    bubble->SetActive(true);
    if (formatter) formatter->SetAllParam(std::to_string(level), "unlock_at_level_x");
    // Remembered so that the next press in Update, or the next opener, hides it.
    currentInfor = bubble;
}

void FormHome::OpenPopupDaily() {
    CheckCurrentInfor();
    GameConfig* config = Config();
    // Without a config the unlock level is taken as 4, so stored level 3 already opens the popup
    // and anything lower gets the bubble.
    const int openLevel = config ? config->openDailyRewardLevel : 4;
    if (Level() >= openLevel - 1) {
        // The popup needs the home clock; until a time has been taken, the no-internet popup is
        // shown instead.
        if (!isTakenTime) {
            OpenPopupNoInternet();
            return;
        }
        if (BackendManager* backend = BackendManager::Get()) backend->button_press("open_daily_login");
        ShowPopup(*this, IHomePopups::Kind::Daily);
        UIFeedback::PopupClick();
        UIFeedback::Vibrate();
    } else {
        ShowBubble(dailyRewardInfor.get(), dailyRewardInforText.get(), openLevel);
    }
}

void FormHome::OpenPopupLimitedOffer() {
    CheckCurrentInfor();
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    ShowPopup(*this, IHomePopups::Kind::LimitedOffer);
}

void FormHome::OpenPopupStarterPack() {
    CheckCurrentInfor();
    if (DataManager::Data* data = Data(); data && data->isStarterPack_WhiteValentine) return;
    if (!Online()) {
        OpenPopupNoInternet();
        return;
    }
    ShowPopup(*this, IHomePopups::Kind::StarterPack);
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
}

void FormHome::OpenPopupTriggerPack() {
    CheckCurrentInfor();
    GameConfig* config = Config();
    if (!config) return;
    const engine::DateTime now = engine::Clock::Device().Now();
    if (now.SecondsSince(config->lastTriggerPop) < config->triggerPopCapping) return;
    // Written before a pack is chosen, so a call that finds nothing to offer also restarts the
    // capping time. This interval runs on the device clock, not on timeNow.
    config->lastTriggerPop = now;
    GameManager* manager = GameManager::Get();
    const bool vip3 = manager && manager->IsVipAvaiable(VipType::VIP3);
    const bool vip7 = manager && manager->IsVipAvaiable(VipType::VIP7);
    const bool vip30 = manager && manager->IsVipAvaiable(VipType::VIP30);
    IHomePopups* popups = Popups();
    // Offers climb from VIP3 to VIP7 to VIP30, and an active higher VIP rules out the lower ones.
    // Each offer marks itself and those below as opened: with only VIP3 active and no flag set,
    // VIP7 is offered first and VIP30 on the next allowed call. With VIP30 active nothing is
    // shown.
    if (!vip3 && !vip7 && !vip30 && !config->isOpen3) {
        if (popups) popups->SetupTriggerPack(*this, VipType::VIP3);
        config->isOpen3 = true;
    } else if (!vip7 && !vip30 && !config->isOpen7) {
        if (popups) popups->SetupTriggerPack(*this, VipType::VIP7);
        config->isOpen3 = config->isOpen7 = true;
    } else if (!vip30 && !config->isOpen30) {
        if (popups) popups->SetupTriggerPack(*this, VipType::VIP30);
        config->isOpen3 = config->isOpen7 = config->isOpen30 = true;
    } else {
        return;
    }
    if (popups) popups->Show(*this, IHomePopups::Kind::TriggerPack);
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
}

void FormHome::OpenPopupNoInternet() {
    CheckCurrentInfor();
    if (popupNoInternet) popupNoInternet->Show();
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
}

// Called first by the popup openers here, so that no old bubble stays behind a popup and two
// bubbles never show together.
void FormHome::CheckCurrentInfor() {
    if (!currentInfor) return;
    currentInfor->SetActive(false);
    currentInfor.reset();
}

void FormHome::StartGame() {
    if (!Online()) {
        OpenPopupNoInternet();
        return;
    }
    // Play starts at the first step of the level, so a leftover second-step flag is cleared before
    // the game scene is requested.
    if (DataManager::Data* data = Data()) data->isNextLevel = false;
    if (GameConfig* config = Config()) config->eventBracketCount = 0;
    UIManager::GoToScene(static_cast<int>(Scene::Game));
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

// Loads the active scene again by name, which gives a new screen that runs its start sequence from
// the beginning.
void FormHome::ReloadSceneHome() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name()); }
