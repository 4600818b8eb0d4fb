#include "screens/home/FormHome.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "challenge/PopupDailyChallenge.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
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
#include "foundation/SoundManager.h"
#include "foundation/UIManager.h"
#include "meta/PopupDaily.h"
#include "meta/PopupDailySkin.h"
#include "meta/PopupLeaderboard.h"
#include "meta/PopupLimitedOffer.h"
#include "meta/PopupRace.h"
#include "meta/PopupRaceRegist.h"
#include "meta/PopupRemoveAds.h"
#include "meta/PopupSale.h"
#include "meta/PopupShopBG.h"
#include "meta/PopupShopTicket.h"
#include "meta/PopupSkin.h"
#include "meta/PopupSkinTarget.h"
#include "meta/PopupSpin.h"
#include "meta/PopupSpinRewards.h"
#include "meta/PopupStarterPack.h"
#include "meta/PopupTournament.h"
#include "meta/PopupTournamentRegist.h"
#include "meta/PopupTriggerPack.h"
#include "meta/ScrewSkinCard.h"
#include "meta/VipInfo.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/UIFeedback.h"
#include "screens/common/UnlockSpin_Formatter.h"
#include "screens/home/PopupNoInternet.h"
#include "screens/home/PopupSetting.h"
#include "services/BackendManager.h"
#include "screens/game/GameLeastPopups.h"

namespace {

DataManager::Data* Data() { return DataManager::instance ? &DataManager::instance->dataSaved : nullptr; }
GameConfig* Config() { return GameConfig::instance.get(); }
int Level() { return Data() ? Data()->level : 0; }
bool Online() { return engine::Reachability::IsOnline(); }

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// The number a counter shows, 0 when it does not parse as a decimal integer.
int ParseShown(const engine::Text* text) {
    if (!text) return 0;
    const std::string& s = text->text();
    int value = 0;
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    if (i == s.size()) return 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return 0;
        value = value * 10 + (s[i] - '0');
        if (value > 100000000) return 0;
    }
    return negative ? -value : value;
}

std::string TwoDigits(int v) { return (v <= 9 ? "0" : "") + std::to_string(v); }

int DeviceMinuteNumber() { return GameConst::MinuteNow(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start sequence, clock and automatic popup

void FormHome::Start() { StartCoroutine(IEStart()); }

void FormHome::Update() {
    if (currentInfor && engine::Input::GetMouseButtonDown(0)) currentInfor->SetActive(false);
}

void FormHome::OnDestroy() { timeLiveness_.Revoke(); }

engine::Routine FormHome::IEStart() {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    if (SoundManager::instance) SoundManager::instance->PlaySoundBackground(BACKGROUND_TYPE::HOME);
    if (GameConfig* config = Config()) config->dailyRetry = 0;
    SetupBasic();
    StartCoroutine(IEGetTimeInternet());
    if (popupSkin) popupSkin->SetupScrewSkinTab();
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
    if (DataManager::Data* data = Data(); data && Config()) {
        const bool above = data->level > Config()->levelStartEndlessTreasure;
        if (data->startedEndlessTreasure) {
            if (above) CheckEndlessTreasure();
        } else if (above) {
            StartEndlessTreasure();
            data->startedEndlessTreasure = true;
            CheckEndlessTreasure();
        }
    }
    if (BackendManager::Ins && Data()) {
        try {
            BackendManager::Ins->OnSetUserProperties_Day(Data()->countDayPlayed);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("Home: user_day property failed: ") + e.what());
        }
    }
}

std::string FormHome::TimeUrl() { return engine::Settings::GetString("home_time_url"); }

engine::Routine FormHome::IEGetTimeInternet() {
    if (Config() && Config()->isCheatTime) {
        timeNow = engine::Clock::Device().Now();
        CheckDailyReward();
        CheckDailyChallengeNoti();
        isTakenTime = true;
    }
    co_await engine::NextFrame();
    while (!isTakenTime) {
        timeRequestPending_ = true;
        RequestTime();
        // The request runs off the main thread; its result arrives on the main thread.
        co_await engine::WaitWhile([this] { return timeRequestPending_; });
        if (isTakenTime) break;
        if (timeRoutineEnded_) co_return;
        co_await engine::WaitForSeconds(1);
    }
    co_await engine::WaitForSeconds(1);
    CheckDailyReward();
    co_await engine::WaitForSeconds(1);
    CheckDailyChallengeNoti();
    co_await engine::WaitForSeconds(1);
    CheckLimitedOffer();
    engine::Tween::DelayedCall(this, 0.5f, [this] { CheckPopupStarterPack(); });
}

void FormHome::RequestTime() {
    ++timeAttempt_;
    const std::string url = TimeUrl();
    if (!engine::Http::IsHttpUrl(url)) {
        engine::Log::Warning("Home: no usable time endpoint '" + url + "'");
        timeRoutineEnded_ = true;
        timeRequestPending_ = false;
        return;
    }
    engine::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = TIME_REQUEST_TIMEOUT;
    request.maxBodyBytes = 64 * 1024;
    engine::Http::Send(request, timeLiveness_.Watch(), [this](const engine::HttpResponse& response) {
        OnTimeResponse(response);
    });
}

void FormHome::OnTimeResponse(const engine::HttpResponse& response) {
    timeRequestPending_ = false;
    // A failed transfer and an HTTP error status are retried; a readable answer without a usable
    // date ends the attempt for this visit.
    if (response.IsNetworkError() || response.status >= 400 || response.status == 0) {
        if (timeAttempt_ == 1)
            engine::Log::Info("Home: time request failed (" + (response.error.empty() ? std::to_string(response.status)
                                                                                          : response.error) +
                              "), retrying every second");
        return;
    }
    int64_t utcMs = 0;
    const auto date = response.Header("date");
    if (!date || !ParseHttpDate(*date, utcMs)) {
        engine::Log::Warning("Home: time answer without a readable date header; no home clock this visit");
        timeRoutineEnded_ = true;
        return;
    }
    timeNow = engine::Clock::Device().ToLocal(utcMs);
    isTakenTime = true;
}

bool FormHome::ParseHttpDate(const std::string& text, int64_t& utcMs) {
    // Exactly "ddd, dd MMM yyyy HH:mm:ss 'GMT'" in the invariant culture.
    static const char* DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (text.size() != 29) return false;
    auto digits = [&](size_t at, size_t count, int& out) {
        out = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int weekday = -1, month = -1;
    for (int i = 0; i < 7; ++i)
        if (text.compare(0, 3, DAYS[i]) == 0) weekday = i;
    for (int i = 0; i < 12; ++i)
        if (text.compare(8, 3, MONTHS[i]) == 0) month = i + 1;
    if (weekday < 0 || month < 0) return false;
    if (text.compare(3, 2, ", ") != 0 || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' || text[19] != ':' ||
        text[22] != ':' || text.compare(25, 4, " GMT") != 0)
        return false;
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!digits(5, 2, day) || !digits(12, 4, year) || !digits(17, 2, hour) || !digits(20, 2, minute) ||
        !digits(23, 2, second))
        return false;
    if (year < 1 || day < 1 || day > engine::DateTime::DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return false;
    const int64_t days = engine::DaysFromCivil(year, month, day);
    // 1970-01-01 was a Thursday; the named day must be the date's own.
    if (((days % 7) + 11) % 7 != weekday) return false;
    utcMs = ((days * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL;
    return true;
}

void FormHome::SetupBasic() {
    SetupAnim();
    if (levelText) LocalizeStringFormatter::Attach(levelText.get(), "home_level", std::to_string(Level() + 1));
}

void FormHome::SetupAnim() {
    if (!screwSkinAnim || !Config() || !Data()) return;
    const ScrewSkinData& skin = Config()->GetScrewData(Data()->currentScrewSkin);
    screwSkinAnim->SetSprite(skin.screwSpr);
    screwSkinAnim->color = skin.balloonColor;
}

void FormHome::CheckDailyReward() {
    DataManager::Data* data = Data();
    GameConfig* config = Config();
    if (!data || !config) return;
    const int today = GameConst::DayNumber(timeNow);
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

void FormHome::CheckPopupStarterPack() {
    DataManager::Data* data = Data();
    GameConfig* config = Config();
    if (!data || !config) return;
    if (data->level >= config->openDailyRewardLevel - 1 && isDailyNoti && config->canPopDailyReward) {
        config->canPopDailyReward = false;
        if (popupDaily) popupDaily->checkAfterClose = true;
        OpenPopupDaily();
        return;
    }
    if (config->isAllowLimitedOffer && config->isOnLimitedOffer) {
        if (timeNow.SecondsSince(config->lastLimitedOfferTrigger) > config->triggerPopLimitedOfferCapping) {
            config->lastLimitedOfferTrigger = timeNow;
            OpenPopupLimitedOffer();
        }
        return;
    }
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
    currentInfor = bubble;
}

void FormHome::OpenPopupDaily() {
    CheckCurrentInfor();
    const int openLevel = Config() ? Config()->openDailyRewardLevel : 4;
    if (Level() >= openLevel - 1) {
        if (!isTakenTime) {
            OpenPopupNoInternet();
            return;
        }
        if (BackendManager::Ins) BackendManager::Ins->button_press("open_daily_login");
        if (popupDaily) popupDaily->Show();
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
    if (popupLimitedOffer) popupLimitedOffer->Show();
}

void FormHome::OpenPopupStarterPack() {
    CheckCurrentInfor();
    if (Data() && Data()->isStarterPack_WhiteValentine) return;
    if (!Online()) {
        OpenPopupNoInternet();
        return;
    }
    if (popupStarterPack) popupStarterPack->Show();
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
}

void FormHome::OpenPopupTriggerPack() {
    CheckCurrentInfor();
    GameConfig* config = Config();
    if (!config) return;
    const engine::DateTime now = engine::Clock::Device().Now();
    if (now.SecondsSince(config->lastTriggerPop) < config->triggerPopCapping) return;
    config->lastTriggerPop = now;
    GameManager* manager = GameManager::instance.get();
    const bool vip3 = manager && manager->IsVipAvaiable(VipType::VIP3);
    const bool vip7 = manager && manager->IsVipAvaiable(VipType::VIP7);
    const bool vip30 = manager && manager->IsVipAvaiable(VipType::VIP30);
    if (!vip3 && !vip7 && !vip30 && !config->isOpen3) {
        if (popupTriggerPack) popupTriggerPack->Setup3();
        config->isOpen3 = true;
    } else if (!vip7 && !vip30 && !config->isOpen7) {
        if (popupTriggerPack) popupTriggerPack->Setup7();
        config->isOpen3 = config->isOpen7 = true;
    } else if (!vip30 && !config->isOpen30) {
        if (popupTriggerPack) popupTriggerPack->Setup30();
        config->isOpen3 = config->isOpen7 = config->isOpen30 = true;
    } else {
        return;
    }
    if (popupTriggerPack) popupTriggerPack->Show();
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
}

void FormHome::OpenPopupNoInternet() {
    CheckCurrentInfor();
    if (popupNoInternet) popupNoInternet->Show();
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
}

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
    if (DataManager::Data* data = Data()) data->isNextLevel = false;
    if (GameConfig* config = Config()) config->eventBracketCount = 0;
    if (UIManager::instance)
        UIManager::instance->ChangeScene(Scene::Game);
    else
        engine::SceneManager::LoadScene(static_cast<int>(Scene::Game));
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

void FormHome::ReloadSceneHome() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name()); }

// ---------------------------------------------------------------------------------------------
// Badges, progress and counters

void FormHome::CheckVIPNoti() {
    GameManager* manager = GameManager::instance.get();
    const bool claimable = manager && (manager->CountCanClaimVip(VipType::VIP7) > 0 ||
                                       manager->CountCanClaimVip(VipType::VIP3) > 0 ||
                                       manager->CountCanClaimVip(VipType::VIP30) > 0);
    SetActive(vipNoti, claimable);
}

void FormHome::CheckSpinProgress() {
    DataManager::Data* data = Data();
    GameConfig* config = Config();
    if (!data || !config) return;
    if (data->level < 2) {
        SetActive(spinGO, false);
        return;
    }
    const int target = std::max(1, config->spinTarget);
    auto show = [this, target](int value) {
        if (spinProgressFill) spinProgressFill->SetFillAmount(static_cast<float>(value) / static_cast<float>(target));
        if (spinProgressText) spinProgressText->SetText(std::to_string(value) + "/" + std::to_string(target));
    };
    const int from = std::min(data->lastSpinProgress, target);
    show(from);
    const int to = std::min(data->currentSpinProgress, target);
    SetActive(spinNoti, to >= target);
    if (from < to) {
        engine::Tween::Value<float>(this, static_cast<float>(from), static_cast<float>(to), 0.5f,
                                    [show](float v) { show(static_cast<int>(v)); });
        data->lastSpinProgress = to;
    }
}

void FormHome::CheckSkinNoti() {
    bool unlockable = false;
    if (popupSkin)
        for (auto& card : popupSkin->allScrewSkinCards)
            if (card && card->status == 1) unlockable = true;
    SetActive(skinNoti, unlockable);
}

void FormHome::CheckDailyChallengeNoti() {
    SetActive(dailyChallengeNoti, false);
    DataManager::Data* data = Data();
    GameConfig* config = Config();
    if (!data || !config || data->level < config->dailyChallengeOpenLevel - 1) return;
    const int today = GameConst::DayNumber(timeNow);
    if (config->isCompleteCurrentDaily) data->currentDailyChallengeDay = today;
    if (data->currentDailyChallengeDay >= today) config->isCompleteCurrentDaily = true;
    if (config->isCompleteCurrentDaily) {
        const int wins = static_cast<int>(std::count(data->allDailyChallengeStatus.begin(),
                                                     data->allDailyChallengeStatus.end(), true));
        if (!popupDailyChallenge) return;
        const auto& targets = popupDailyChallenge->allProgressTarget;
        auto it = std::find(targets.begin(), targets.end(), wins);
        if (it == targets.end()) return;
        const size_t index = static_cast<size_t>(it - targets.begin());
        if (index < data->allDailyChallengeRewardStatus.size() && data->allDailyChallengeRewardStatus[index]) return;
    }
    SetActive(dailyChallengeNoti, true);
}

void FormHome::DisableDailyNoti() {
    isDailyNoti = false;
    isDailyExtra = false;
    SetActive(dailyRewardNoti, false);
}

void FormHome::CheckIAP() {
    if (Data() && Data()->isNoAds) SetActive(iapBtn, false);
}

void FormHome::CheckStarterPack() {
    if (Data() && Data()->isStarterPack_WhiteValentine) SetActive(starterPackBtn, false);
}

namespace {

void InitChest(int rewardCount, int countShow, int chestId, const std::vector<int>& targets,
               const engine::Ref<engine::GameObject>& noti, const engine::Ref<engine::Text>& countText,
               const engine::Ref<engine::Transform>& fill) {
    if (rewardCount <= 0) {
        SetActive(noti, false);
    } else {
        SetActive(noti, true);
        if (countText) countText->SetText(std::to_string(rewardCount));
    }
    if (!fill || targets.empty()) return;
    const int target = targets[static_cast<size_t>(std::clamp(chestId, 0, static_cast<int>(targets.size()) - 1))];
    const float scale = target != 0 ? static_cast<float>(countShow) / static_cast<float>(target) : 0.0f;
    fill->SetLocalScale({scale, 1, 1});
}

}  // namespace

void FormHome::InitTicketProgress() {
    if (DataManager::Data* d = Data())
        InitChest(d->ticketRewardCount, d->ticketChestCountShow, d->ticketChestId, ticketRewardTargets, notiTicket,
                  ticketRewardCount, ticketFill);
}

void FormHome::InitSkinProgress() {
    if (DataManager::Data* d = Data())
        InitChest(d->skinRewardCount, d->skinChestCountShow, d->skinChestId, skinRewardTargets, notiSkin,
                  skinRewardCount, skinFill);
}

void FormHome::OpenTicketChestReward() {
    DataManager::Data* data = Data();
    if (!data) return;
    const int amount = 2 * data->ticketRewardCount;
    if (amount < 1) return;
    data->ticketRewardCount = 0;
    data->ticket += amount;
    if (GameManager::instance) {
        GameManager::instance->canTicketFly = true;
        GameManager::instance->ticketCount = amount;
    }
}

void FormHome::UpdateTicketInstant() {
    DataManager::Data* data = Data();
    if (!data) return;
    if (homeTicketText) homeTicketText->SetText(std::to_string(data->ticket));
    if (homeSilverTicketText) homeSilverTicketText->SetText(std::to_string(data->silverTicket));
    if (homeGoldenScrewText) homeGoldenScrewText->SetText(std::to_string(data->goldenScrew));
}

void FormHome::RunCounter(engine::Text* text, int currency) {
    if (!text) return;
    const int start = ParseShown(text);
    engine::Ref<engine::Text> target = text;
    engine::Tween::DelayedCall(this, 1.25f, [this, target, start, currency] {
        DataManager::Data* data = Data();
        if (!target || !data) return;
        const int end = currency == 0 ? data->ticket : currency == 1 ? data->silverTicket : data->goldenScrew;
        engine::Tween::Value<float>(this, static_cast<float>(start), static_cast<float>(end), 1.0f, [target](float v) {
            if (target) target->SetText(std::to_string(static_cast<int>(v)));
        });
    });
}

void FormHome::UpdateTicketsRun() { RunCounter(homeTicketText.get(), 0); }
void FormHome::UpdateSilverTicketsRun() { RunCounter(homeSilverTicketText.get(), 1); }
void FormHome::UpdateGoldenScrewRun() { RunCounter(homeGoldenScrewText.get(), 2); }

// ---------------------------------------------------------------------------------------------
// Events, offers and the other popup openers

namespace {

template <class Popup>
void ShowWithSound(const engine::Ref<Popup>& popup) {
    if (popup) popup->Show();
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
}

}  // namespace

void FormHome::OpenPopupSetting() {
    CheckCurrentInfor();
    if (BackendManager::Ins) BackendManager::Ins->button_press("open_setting");
    ShowWithSound(popupSetting);
}

void FormHome::OpenPopupLeaderboard() {
    CheckCurrentInfor();
    if (BackendManager::Ins) BackendManager::Ins->button_press("open_leaderboard");
    ShowWithSound(popupLeaderboard);
}

void FormHome::OpenPopupLeadBoard() {
    CheckCurrentInfor();
    if (!popupLeaderboard) return;
    popupLeaderboard->Show();
    popupLeaderboard->Init();
}

void FormHome::OpenPopupSkin() {
    CheckCurrentInfor();
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    if (BackendManager::Ins) BackendManager::Ins->button_press("open_popup_skin");
    if (popupSkin) popupSkin->Show();
}

void FormHome::OpenPopupSkinTarget(int screwID, int levelTarget, const std::string& targetText) {
    CheckCurrentInfor();
    if (popupSkinTarget) {
        popupSkinTarget->Show();
        popupSkinTarget->Setup(screwID, levelTarget, targetText);
    }
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
}

void FormHome::OpenPopupDailySkin(int screwID) {
    CheckCurrentInfor();
    if (popupDailySkin) {
        popupDailySkin->Show();
        popupDailySkin->Setup(screwID);
    }
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
}

void FormHome::OpenPopupShopBg() {
    CheckCurrentInfor();
    ShowWithSound(popupShopBg);
}

namespace {

void ShowShop(const engine::Ref<PopupShopTicket>& shop) {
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

void FormHome::OpenPopupShopAndScrollToVip(VipType vipType) {
    CheckCurrentInfor();
    if (!Online()) {
        OpenPopupNoInternet();
        return;
    }
    ShowShop(popupShopTicket);
    ScrollShopLater([vipType](PopupShopTicket& shop) { shop.ScrollToVipPass(vipType); });
}

void FormHome::ScrollShopLater(std::function<void(PopupShopTicket&)> scroll) {
    engine::Ref<PopupShopTicket> shop = popupShopTicket;
    engine::Tween::DelayedCall(this, 0.2f, [shop, scroll = std::move(scroll)] {
        if (shop) scroll(*shop);
    });
}

void FormHome::OpenPopupShopAndScrollToBottom() {
    CheckCurrentInfor();
    ShowShop(popupShopTicket);
    if (popupShopTicket) popupShopTicket->StartCoroutine(popupShopTicket->ScrollToVipPass());
}

void FormHome::OpenPopupShopAndScrollToSilver() {
    CheckCurrentInfor();
    ShowShop(popupShopTicket);
    ScrollShopLater([](PopupShopTicket& shop) { shop.ScrollToSilver(); });
}

void FormHome::OpenPopupShopAndScrollToGolden() {
    CheckCurrentInfor();
    ShowShop(popupShopTicket);
    ScrollShopLater([](PopupShopTicket& shop) { shop.ScrollToGolden(); });
}

void FormHome::OpenPopupShopAndScrollToOrigin() {
    CheckCurrentInfor();
    ShowShop(popupShopTicket);
    ScrollShopLater([](PopupShopTicket& shop) { shop.ScrollToOrigin(); });
}

void FormHome::OpenPopupRemoveAds() {
    CheckCurrentInfor();
    if (!Online()) {
        OpenPopupNoInternet();
        return;
    }
    ShowWithSound(popupRemoveAds);
}

void FormHome::OpenPopupSkipAds() {
    CheckCurrentInfor();
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (popupSkipAds) popupSkipAds->gameObject()->SetActive(true);
}

void FormHome::OpenPopupSaleVip() {
    CheckCurrentInfor();
    ShowWithSound(popupSaleVip);
}

void FormHome::ClosePopupSaleVip() {
    if (popupSaleVip) popupSaleVip->Hide();
}

void FormHome::OpenPopupDailyChallenge() {
    CheckCurrentInfor();
    const int openLevel = Config() ? Config()->dailyChallengeOpenLevel : 5;
    if (Level() >= openLevel - 1) {
        if (!isTakenTime) {
            OpenPopupNoInternet();
            return;
        }
        ShowWithSound(popupDailyChallenge);
    } else {
        UIFeedback::Click();
        UIFeedback::Vibrate();
        ShowBubble(dailyChallengeInfor.get(), dailyChallengeInforText.get(), openLevel);
    }
}

void FormHome::OpenPopupSpin() {
    CheckCurrentInfor();
    DataManager::Data* data = Data();
    const int target = Config() ? Config()->spinTarget : 10;
    const int progress = data ? data->currentSpinProgress : 0;
    auto hint = [this](const std::string& param) {
        UIFeedback::Click();
        UIFeedback::Vibrate();
        if (!spinInfor) return;
        spinInfor->SetActive(true);
        if (spinInforText) spinInforText->SetAllParam(param, "");
        currentInfor = spinInfor;
    };
    if (Level() < 2) {
        hint("3");
    } else if (progress >= target) {
        UIFeedback::PopupClick();
        UIFeedback::Vibrate();
        if (popupSpin) {
            SetActive(popupSpin->spinIAP, false);
            SetActive(popupSpin->spinNormal, true);
            popupSpin->Show();
        }
    } else {
        hint(std::to_string(target - progress));
    }
}

void FormHome::OpenPopupSpinRewards() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    if (popupSpinRewards) popupSpinRewards->Show();
}

void FormHome::OpenPopupSpinIAP() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    if (!popupSpin) return;
    SetActive(popupSpin->spinNormal, false);
    SetActive(popupSpin->spinIAP, true);
    popupSpin->Show();
}

void FormHome::OpenPopupTournament() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    DataManager::Data* data = Data();
    if (data && data->isStartTour) {
        PopupTournament* live = PopupTournament::instance.get();
        if (!live && popupTournament) live = popupTournament.get();
        if (live) live->Show();
        if (popupTournamentRegist) popupTournamentRegist->CloseJoinTournament();
    } else if (popupTournamentRegist) {
        popupTournamentRegist->Show();
        popupTournamentRegist->OpenJoinTournament();
    }
}

void FormHome::OpenPopupRace() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    DataManager::Data* data = Data();
    if (data && data->isStartRace) {
        PopupRace* live = PopupRace::instance.get();
        if (!live && popupRace) live = popupRace.get();
        if (live) live->Show();
        if (popupRaceRegist) popupRaceRegist->CloseJoinRace();
    } else if (popupRaceRegist) {
        popupRaceRegist->Show();
        popupRaceRegist->OpenJoinRace();
    }
}

bool FormHome::CanJoinNewTour() { return engine::Clock::Device().Now().Day() % 2 == 1; }
bool FormHome::CanJoinNewRace() { return engine::Clock::Device().Now().Day() % 2 == 0; }

namespace {

void SetButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

void SetMarker(const engine::Ref<engine::CanvasGroup>& group, bool shown) {
    if (group) group->alpha = shown ? 1.0f : 0.0f;
}

}  // namespace

void FormHome::CheckEvent() {
    DataManager::Data* data = Data();
    if (!data) return;
    const int day = engine::Clock::Device().Now().Day();
    if (data->isStartRace) {
        SetButton(btRace, true);
        SetMarker(cgRaceStatus, data->raceEndTime - DeviceMinuteNumber() <= 0);
    } else if (day % 2 == 0) {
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

void FormHome::UpdateShowButtonTournament() {
    DataManager::Data* data = Data();
    GameConfig* config = Config();
    if (!data || !config) return;
    SetButton(btTournament, config->canTournament && data->level >= 4 && data->tourStage <= 2 && Online());
    CheckTournament();
}

void FormHome::UpdateNotiEvents() {
    DataManager::Data* data = Data();
    if (!data) return;
    if (icNotiTour)
        if (auto* image = icNotiTour->GetComponent<engine::Image>()) image->SetEnabled(!data->isStartTour);
    if (icNotiRace)
        if (auto* image = icNotiRace->GetComponent<engine::Image>()) image->SetEnabled(!data->isStartRace);
}

void FormHome::FinishTournament(bool isContinue) {
    UpdateShowButtonTournament();
    engine::Tween::DelayedCall(this, 0.5f, [this, isContinue] {
        if (PopupTournament* live = PopupTournament::instance.get()) {
            live->Close();
            engine::Destroy(live->gameObject());
        }
        if (isContinue) {
            if (CanJoinNewTour())
                OpenPopupTournament();
            else
                CheckEvent();
        }
    });
    UpdateNotiEvents();
}

void FormHome::FinishRace(bool isContinue) {
    if (DataManager::Data* data = Data()) {
        data->isFinishRace = true;
        data->isStartRace = false;
    }
    engine::Tween::DelayedCall(this, 0.5f, [] {
        if (PopupRace* live = PopupRace::instance.get()) {
            live->Close();
            engine::Destroy(live->gameObject());
        }
    });
    SetButton(btRace, isContinue);
    SetMarker(cgRaceStatus, false);
}

void FormHome::CheckLimitedOffer() {
    DataManager::Data* data = Data();
    GameConfig* config = Config();
    if (!data || !config) return;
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
    int left = data->newLimitedTest != 0 ? secondsTo(data->newLimitedTest) : 0;
    if (left > 0) {
        if (data->isLimitedOffer1 && data->isLimitedOffer2 && data->isLimitedOffer3) {
            SetActive(limitedOfferBtn, false);
            config->isOnLimitedOffer = false;
            return;
        }
    } else {
        const bool resetPassed = data->limitedOfferResetTime == 0 || secondsTo(data->limitedOfferResetTime) <= 0;
        const bool vip = GameManager::instance && GameManager::instance->IsStillVip();
        if (resetPassed && data->canStartLimitedOffer && !vip) {
            data->canStartLimitedOffer = false;
            data->newLimitedTest = OleDate::FromDateTime(now.AddHours(2));
            data->limitedOfferResetTime = OleDate::FromDateTime(now.AddHours(10));
            data->isLimitedOffer1 = data->isLimitedOffer2 = data->isLimitedOffer3 = false;
            if (DataManager::instance) DataManager::instance->SaveData();
        }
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

engine::Routine FormHome::LimitedOfferCountdown(int left) {
    while (left > 0) {
        --left;
        const std::string text = ConvertTimeToString(left);
        if (limitedOfferTimeCount) limitedOfferTimeCount->SetText(text);
        if (limitedOfferPopTimeCount) limitedOfferPopTimeCount->SetAllParam(text, "");
        co_await engine::WaitForSeconds(1);
    }
    if (Config()) Config()->isOnLimitedOffer = false;
    SetActive(limitedOfferBtn, false);
}

std::string FormHome::ConvertTimeToString(int value) {
    // A time already past reads as zero instead of negative parts ("0-1:0-5").
    value = std::max(0, value);
    const int h = value / 3600;
    const int m = (value - 3600 * h) / 60;
    const int s = (value - 3600 * h) % 60;
    return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

std::string FormHome::ConvertTimeNoHourToString(int value) {
    value = std::max(0, value);
    const int h = value / 3600;
    const int m = (value - 3600 * h) / 60;
    const int s = (value - 3600 * h) % 60;
    if (value < 3600) return TwoDigits(m) + ":" + TwoDigits(s);
    return std::to_string(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

namespace {

int SecondsToGameClock(const engine::DateTime& end) {
    if (!GameManager::instance) return 0;
    return static_cast<int>(end.SecondsSince(GameManager::instance->GetTimeLocal()));
}

}  // namespace

void FormHome::CheckRemainSkipAdsTime() {
    if (GameConfig* config = Config()) {
        config->CheckRemainSkipAdsTime();
        // One badge countdown at a time: an older one would hide the badge while the new one counts.
        if (skipAdsTimeCoroutine_) StopCoroutine(skipAdsTimeCoroutine_);
        skipAdsTimeCoroutine_ = StartCoroutine(SkipAdsCountdown(SecondsToGameClock(config->endSkipAdsTime)));
    }
}

engine::Routine FormHome::SkipAdsCountdown(int remain) {
    SetActive(skipAdsHolder, true);
    while (remain > 0) {
        if (skipAdsTimeCount) skipAdsTimeCount->SetText(ConvertTimeNoHourToString(remain));
        --remain;
        co_await engine::WaitForSeconds(1);
    }
    SetActive(skipAdsHolder, false);
}

void FormHome::CheckRemainSkipAdsOfferTime() {
    GameConfig* config = Config();
    if (!config) return;
    if (skipAdsCountCoroutine) StopCoroutine(skipAdsCountCoroutine);
    skipAdsCountCoroutine = StartCoroutine(SkipAdsOfferCountdown(SecondsToGameClock(config->endSkipAdsOfferTime)));
    config->CheckCappingAfterRemainTime();
}

engine::Routine FormHome::SkipAdsOfferCountdown(int remain) {
    SetActive(skipAdsOfferHolder, true);
    while (remain >= 0) {
        if (skipAdsOfferTimeCount) skipAdsOfferTimeCount->SetText(ConvertTimeToString(remain));
        --remain;
        co_await engine::WaitForSeconds(1);
    }
    SetActive(skipAdsOfferHolder, false);
    if (Config()) Config()->CheckCappingAfterRemainTime();
}

void FormHome::StartEndlessTreasure() {
    if (GameManager::instance) GameManager::instance->StartEndlessTreasure();
    SetActive(buttonEndlessTreasure, Data() && Data()->canEndlessTreasure);
}

void FormHome::CheckEndlessTreasure() {
    GameManager* manager = GameManager::instance.get();
    if (manager && manager->CanResetEndlessTreasure()) {
        StartEndlessTreasure();
        return;
    }
    if (manager && manager->CanFinishEndlessTreasure()) manager->FinishEndlessTreasure();
    SetActive(buttonEndlessTreasure, Data() && Data()->canEndlessTreasure);
}

void FormHome::ShareGame() { engine::Log::Info("Home: share is not available in this build"); }
