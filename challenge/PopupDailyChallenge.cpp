/*
 * Runs the monthly calendar of challenges and pays its milestones. Start brings the saved flag
 * lists to size, clears them in a new month, lays out the days and counts the wins; then the bar
 * fills, and its end triggers the payout. Input stays blocked from Start until the payout step, or
 * Start itself when all milestones are ticked, releases it. The chosen cell decides which controls
 * show, and the free, ticket and ad routes meet in PlayChallenge. Day flags are indexed by a
 * cell's levelID, reward flags by milestone.
 */
#include "challenge/PopupDailyChallenge.h"

#include <algorithm>

#include "challenge/ChallengeBtn.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/common/UIFeedback.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"
#include "services/AdsManager.h"
#include "services/BackendManager.h"

using HomeLeastPopupKit::Data;
using HomeLeastPopupKit::Home;

namespace {

void SetOn(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Arms one currency's token flight: the next flight shows the amount just paid.
void ArmFlight(GameManager& manager, GameManager::FlyKind kind, int amount) {
    switch (kind) {
        case GameManager::FlyKind::Ticket:
            manager.canTicketFly = true;
            manager.ticketCount = amount;
            break;
        case GameManager::FlyKind::SilverTicket:
            manager.canSilverTicketFly = true;
            manager.silverTicketCount = amount;
            break;
        case GameManager::FlyKind::GoldenScrew:
            manager.canGoldenScrewFly = true;
            manager.goldenScrewCount = amount;
            break;
        // Milestones pay no gold, so there is nothing to arm.
        case GameManager::FlyKind::Gold: break;
    }
}

// A reward list shorter than the milestones counts as 0 at the end, which the payout loop skips.
int At(const std::vector<int>& list, size_t index) { return index < list.size() ? list[index] : 0; }

}  // namespace

// The home form's time comes first so the calendar agrees with the home screen on what day it is;
// the device clock serves only when there is no home form.
engine::DateTime PopupDailyChallenge::Now() const {
    if (FormHome* home = Home()) return home->timeNow;
    return engine::Clock::Device().Now();
}

// The result is also the number of blank cells before day 1: March 2024 began on a Friday, so it
// gives 5.
int PopupDailyChallenge::GetStartDayInMonth(const engine::DateTime& date) {
    return engine::DateTime::FromParts(date.Year(), date.Month(), 1).DayOfWeek();
}

int PopupDailyChallenge::GetNumDayInMonth(const engine::DateTime& date) {
    return engine::DateTime::DaysInMonth(date.Year(), date.Month());
}

void PopupDailyChallenge::Start() {
    // The setup must run once only, as a second run would block input and start the bar again.
    if (isSetup_) return;
    isSetup_ = true;
    UIManager::BlockInput();
    // The order matters: the lists need their full size before they are indexed, and an old
    // month's flags must be cleared before the calendar and the win count use them.
    PadLists();
    ResetMonth();
    SetupCalendar();
    const DataManager::Data* save = Data();
    countWin = save ? static_cast<int>(std::count(save->allDailyChallengeStatus.begin(),
                                                  save->allDailyChallengeStatus.end(), true))
                    : 0;
    // Counts the targets reached: 8 wins against 3, 7, 14, 21, 28 give 2.
    passCount = static_cast<int>(
        std::count_if(allProgressTarget.begin(), allProgressTarget.end(), [this](int t) { return countWin >= t; }));
    // True only when the wins equal a target: 7 is a new target, 8 is not.
    SetupTarget(std::find(allProgressTarget.begin(), allProgressTarget.end(), countWin) != allProgressTarget.end());
    // All milestones are already ticked, so the bar is shown full and there is no payout to wait
    // for. Input has to be released here because the claim step will not run.
    if (rewardTicks == MILESTONE_COUNT) {
        if (fillProgress) fillProgress->transform()->SetLocalScale({1, 1, 1});
        UIManager::UnblockInput();
        return;
    }
    if (fillProgress) fillProgress->transform()->SetLocalScale({0, 1, 1});
    engine::Ref<PopupDailyChallenge> self(this);
    // The popup can be gone when the delay ends, so the callback checks its reference first.
    engine::Tween::DelayedCall(this, BAR_DELAY, [self] {
        if (self) self->SetupProgressReward();
    });
}

// Lists only grow: existing flags keep their values and new ones start false. An empty list is
// filled silently; a partly filled one is logged, as its size was unexpected.
void PopupDailyChallenge::PadLists() {
    DataManager::Data* save = Data();
    if (!save) return;
    auto pad = [](std::vector<bool>& list, size_t size, const char* name) {
        if (list.size() >= size) return;
        if (!list.empty())
            engine::Log::Warning(std::string("PopupDailyChallenge: ") + name + " had " + std::to_string(list.size()) +
                                 " entries, padded to " + std::to_string(size));
        list.resize(size, false);
    };
    pad(save->allDailyChallengeStatus, CELL_COUNT, "allDailyChallengeStatus");
    pad(save->allDailyChallengeUnlockStatus, CELL_COUNT, "allDailyChallengeUnlockStatus");
    // The larger of the two counts is used so that each target has a flag even if more than five
    // are set.
    pad(save->allDailyChallengeRewardStatus, std::max<size_t>(MILESTONE_COUNT, allProgressTarget.size()),
        "allDailyChallengeRewardStatus");
}

void PopupDailyChallenge::ResetMonth() {
    DataManager::Data* save = Data();
    if (!save) return;
    const engine::DateTime now = Now();
    // March 2023 is 0, and January 2024 is 12 + (1 - 3) = 10.
    const int month = (now.Year() - 2023) * 12 + (now.Month() - 3);
    // Only a later month clears the flags, so a clock set back keeps the current progress.
    if (month <= save->monthCount) return;
    save->monthCount = month;
    // Filling with false rather than emptying the lists keeps the sizes PadLists has ensured.
    std::fill(save->allDailyChallengeRewardStatus.begin(), save->allDailyChallengeRewardStatus.end(), false);
    std::fill(save->allDailyChallengeStatus.begin(), save->allDailyChallengeStatus.end(), false);
    std::fill(save->allDailyChallengeUnlockStatus.begin(), save->allDailyChallengeUnlockStatus.end(), false);
}

void PopupDailyChallenge::SetupCalendar() {
    const engine::DateTime t = Now();
    if (monthYearText)
        LocalizeStringFormatter::Attach(monthYearText.get(), "month_" + std::to_string(t.Month()), std::to_string(t.Year()));
    // The month has no leading zero: March 2024 gives "20243". PlayChallenge appends the day to
    // this.
    monthPlayDate_ = std::to_string(t.Year()) + std::to_string(t.Month());
    if (GameConfig* config = GameConfig::Get()) config->dailyPlayDate = monthPlayDate_;

    skinId = -1;
    GameConfig* config = GameConfig::Get();
    const size_t month = static_cast<size_t>(t.Month());
    // The month number is the index, so March takes entry 3, which is 12. A month beyond the list,
    // or an id outside the config's skins, leaves skinId at -1; the image is then hidden and
    // GiveMonthSkin gives nothing.
    const int wanted = month < skinMonthIds.size() ? skinMonthIds[month] : -1;
    if (config && wanted >= 0 && wanted < static_cast<int>(config->screwDataScript.allScrewSkin.size()))
        skinId = wanted;
    else
        engine::Log::Error("PopupDailyChallenge: no screw skin " + std::to_string(wanted) + " for month " +
                           std::to_string(month) + ", the last milestone gives none");
    if (skinImage) {
        skinImage->gameObject()->SetActive(skinId >= 0);
        // skinId is 0 or more only when config was found, so config needs no further check here.
        if (skinId >= 0) skinImage->SetSprite(config->GetScrewData(skinId).screwSpr);
    }

    const int a = GetStartDayInMonth(t);
    const int b = GetNumDayInMonth(t);
    const int d = t.Day();
    for (int i = 0; i < static_cast<int>(allChallengeBtns.size()); ++i) {
        ChallengeBtn* cell = allChallengeBtns[static_cast<size_t>(i)].get();
        if (!cell) continue;
        // Days fill cells a to a + b - 1. For March 2024, a is 5 and b is 31, so cells 5 to 35
        // show days 1 to 31 and the others are hidden. The longest case, 6 + 31 = 37, fits the 42
        // cells.
        if (i < a || i >= a + b) {
            cell->gameObject()->SetActive(false);
            continue;
        }
        cell->gameObject()->SetActive(true);
        const int day = i - a + 1;
        cell->InitBtn();
        cell->SetupDay(day);
        // Must be set before Choose below, which passes it on to SetupButton.
        cell->isCurrent = day == d;
        if (cell->btn) cell->btn->interactable = day <= d;
        // Off for each day first; SetupButton turns it on again for today when today is not yet
        // won.
        SetOn(cell->noti, false);
        if (day == d) {
            // Today is chosen from the start, so the controls below the calendar match a cell at
            // once.
            Choose(cell);
        } else if (day < d) {
            SetLook(cell, cell->isDone ? doneSpr : notDoneSpr);
        } else {
            SetLook(cell, notAvailableSpr);
            cell->DisableBtn();
        }
    }
}

// Ticks the milestones already reached, but holds back one that was just reached and not yet paid,
// so that its tick appears with the payout. With 7 wins and the second reward unpaid, passCount is
// 2 and rewardTicks is 1.
void PopupDailyChallenge::SetupTarget(bool isNewTarget) {
    const DataManager::Data* save = Data();
    rewardTicks = passCount;
    // The floor of 0 keeps an empty passCount from wrapping round to a huge index.
    const size_t last = static_cast<size_t>(std::max(passCount - 1, 0));
    if (isNewTarget && passCount > 0 && save && last < save->allDailyChallengeRewardStatus.size() &&
        !save->allDailyChallengeRewardStatus[last])
        rewardTicks = passCount - 1;
    for (size_t k = 0; k < allTargetGos.size(); ++k) {
        const bool ticked = static_cast<int>(k) < rewardTicks;
        SetOn(allTargetGos[k], !ticked);
        if (k < allTargetTicks.size()) SetOn(allTargetTicks[k], ticked);
    }
}

// Gives each milestone an equal fifth of the bar, however many wins lie between targets, and fills
// inside a fifth by the share of wins made. With 10 wins, two targets are passed: 0.4 + 0.2 * 3 /
// 7, about 0.49. It relies on passCount being set for the same win count, and the 0.2 is tied to
// MILESTONE_COUNT being 5.
float PopupDailyChallenge::TakePercentOnProgress(int wins) const {
    const int p = passCount;
    const std::vector<int>& t = allProgressTarget;
    if (p >= MILESTONE_COUNT || p >= static_cast<int>(t.size())) return 1;
    if (p == 0) {
        // A first target of 0 or less is reached by any count.
        if (t[0] <= 0) return 0.2f;
        return static_cast<float>(wins) / static_cast<float>(t[0]) * 0.2f;
    }
    // Here p is at least 1 and below the list's size, so both neighbours exist.
    const int span = t[static_cast<size_t>(p)] - t[static_cast<size_t>(p - 1)];
    // Two equal targets leave no room between them: the reached one counts in full.
    if (span <= 0) return 0.2f * static_cast<float>(p);
    return 0.2f * static_cast<float>(p) +
           0.2f * static_cast<float>(wins - t[static_cast<size_t>(p - 1)]) / static_cast<float>(span);
}

void PopupDailyChallenge::SetupProgressReward() {
    const DataManager::Data* save = Data();
    const size_t last = MILESTONE_COUNT - 1;
    // Once the last reward is paid, all the marks show as ticked.
    if (save && last < save->allDailyChallengeRewardStatus.size() && save->allDailyChallengeRewardStatus[last]) {
        if (fillProgress) fillProgress->transform()->SetLocalScale({1, 1, 1});
        for (size_t k = 0; k < allTargetGos.size(); ++k) {
            SetOn(allTargetGos[k], false);
            if (k < allTargetTicks.size()) SetOn(allTargetTicks[k], true);
        }
    }
    // Without a bar there is no animation to wait for, but the claim must still run because it
    // also releases the input.
    if (!fillProgress) {
        ClaimProgressReward();
        return;
    }
    engine::Transform* bar = fillProgress->transform();
    bar->SetLocalScale({0, 1, 1});
    engine::Ref<PopupDailyChallenge> self(this);
    // The payout hangs on the end of this animation, so the player sees the bar arrive before the
    // reward.
    engine::Tween::ScaleX(bar, std::clamp(TakePercentOnProgress(countWin), 0.0f, 1.0f), BAR_TIME)
        .SetUpdate(true)
        .OnComplete([self] {
            if (self) self->ClaimProgressReward();
        });
}

// Looks for a target equal to countWin: 7 wins find index 1, while 8 find none and only release
// the input. The saved flag for that index stops a second payout when the popup is built again
// with the same count.
void PopupDailyChallenge::ClaimProgressReward() {
    DataManager::Data* save = Data();
    auto it = std::find(allProgressTarget.begin(), allProgressTarget.end(), countWin);
    const size_t k = static_cast<size_t>(it - allProgressTarget.begin());
    if (!save || it == allProgressTarget.end() || k >= save->allDailyChallengeRewardStatus.size() ||
        save->allDailyChallengeRewardStatus[k]) {
        UIManager::UnblockInput();
        return;
    }
    if (k < allTargetGos.size()) SetOn(allTargetGos[k], false);
    if (k < allTargetTicks.size()) SetOn(allTargetTicks[k], true);

    GameManager* manager = GameManager::Get();
    BackendManager* backend = BackendManager::Get();
    // Each row ties an amount to its balance field, flight kind and report method through member
    // pointers, so one loop serves the three currencies.
    struct Pay {
        int amount;
        int DataManager::Data::*balance;
        GameManager::FlyKind kind;
        void (BackendManager::*report)(const std::string&, int);
    };
    const Pay pays[] = {
        {At(allTargetTicketRewards, k), &DataManager::Data::ticket, GameManager::FlyKind::Ticket, &BackendManager::ticket_earn},
        {At(allTargetSilverTicketRewards, k), &DataManager::Data::silverTicket, GameManager::FlyKind::SilverTicket,
         &BackendManager::silver_ticket_earn},
        {At(allTargetGoldenScrewRewards, k), &DataManager::Data::goldenScrew, GameManager::FlyKind::GoldenScrew,
         &BackendManager::golden_screw_earn},
    };
    for (const Pay& pay : pays) {
        // A zero reward, such as the first milestone's golden screws, gets neither a flight nor a
        // report.
        if (pay.amount <= 0) continue;
        save->*pay.balance += pay.amount;
        if (manager) ArmFlight(*manager, pay.kind, pay.amount);
        if (backend) (backend->*pay.report)("daily_challenge", pay.amount);
    }
    // Set before the skin is given and the input released, so nothing that follows can meet this
    // milestone as unpaid.
    save->allDailyChallengeRewardStatus[k] = true;
    // The last tick marks the last milestone: with five ticks this is index 4.
    if (k + 1 == allTargetTicks.size()) GiveMonthSkin();

    UIManager::UnblockInput();
    FormHome* home = Home();
    // The routes end at the home form's icons, so they are set before AutoFly and only when that
    // form exists. The balances were already raised above and do not depend on the flight.
    if (manager && home) {
        manager->SetupTicketRouteDefault(home->ticketIcon.get());
        manager->SetupSilverTicketRouteDefault(home->silverTicketIcon.get());
        manager->SetupGoldenScrewRouteDefault(home->goldenScrewIcon.get());
        manager->AutoFly();
    }
}

// Unlocks the month's skin and equips it at once. The record is changed before the home form
// refreshes, so SetupBasic runs with the new skin in place. An id outside the record gives nothing
// but a log entry, and the popup closes in both cases.
void PopupDailyChallenge::GiveMonthSkin() {
    DataManager::Data* save = Data();
    FormHome* home = Home();
    if (save && skinId >= 0 && skinId < static_cast<int>(save->screwSkinUnlockStatus.size())) {
        save->screwSkinUnlockStatus[static_cast<size_t>(skinId)] = true;
        save->currentScrewSkin = skinId;
        if (home) {
            home->SetupBasic();
            home->OpenPopupDailySkin(skinId);
        }
    } else {
        engine::Log::Error("PopupDailyChallenge: the month's screw skin " + std::to_string(skinId) +
                           " is not in the record, none given");
    }
    CloseOpen();
}

void PopupDailyChallenge::SetLook(ChallengeBtn* button, const std::string& sprite) {
    if (button && button->spriteImg) button->spriteImg->SetSprite(sprite);
}

void PopupDailyChallenge::ChooseNewBtn(ChallengeBtn* button) {
    // Tapping the cell already chosen gives no click or vibration. SetupCalendar goes straight to
    // Choose, so opening the calendar is silent too.
    if (!button || button == currentChallengeBtn.get()) return;
    UIFeedback::Click();
    UIFeedback::Vibrate();
    Choose(button);
}

// Needs a non-null button. The cell left behind returns to its won or not-won look; the look for
// later days is not needed, as those cells cannot be tapped.
void PopupDailyChallenge::Choose(ChallengeBtn* button) {
    if (ChallengeBtn* previous = currentChallengeBtn.get(); previous && previous != button)
        SetLook(previous, previous->isDone ? doneSpr : notDoneSpr);
    // Set before SetupButton, which turns on the mark of the current cell.
    currentChallengeBtn = button;
    SetLook(button, choosenSpr);
    SetupButton(button->isDone, button->isCurrent, button->levelID);
}

// Shows one of three states: a won day gets the done control, today or an unlocked day gets play,
// and an earlier locked day gets stepHolder. The unlock flag is saved, so a day already paid for
// can be chosen again without another payment.
void PopupDailyChallenge::SetupButton(bool isDone, bool isCurrent, int levelID) {
    const DataManager::Data* save = Data();
    // The range check on levelID guards the list access; an id outside the list counts as locked.
    const bool unlocked = save && levelID >= 0 && levelID < static_cast<int>(save->allDailyChallengeUnlockStatus.size()) &&
                          save->allDailyChallengeUnlockStatus[static_cast<size_t>(levelID)];
    if (isDone) {
        SetOn(playBtn, false);
        SetOn(stepHolder, false);
        SetOn(doneBtn, true);
        return;
    }
    SetOn(doneBtn, false);
    const bool locked = !isCurrent && !unlocked;
    if (isCurrent && currentChallengeBtn) SetOn(currentChallengeBtn->noti, true);
    SetOn(playBtn, !locked);
    SetOn(stepHolder, locked);
}

void PopupDailyChallenge::PlayDailyChallenge() { PlayChallenge(); }

void PopupDailyChallenge::PlayChallenge() {
    ChallengeBtn* cell = currentChallengeBtn.get();
    if (!cell) return;
    // A second tap while the scene changes would play the day twice.
    if (UIManager* ui = UIManager::Peek(); ui && ui->IsChangingScene()) return;
    GameConfig* config = GameConfig::Get();
    DataManager::Data* save = Data();
    if (!config || !save) return;
    // Adds the day to the month's digits: "20243" and day 15 give "2024315".
    config->dailyPlayDate = monthPlayDate_ + std::to_string(cell->dayPlay);
    // The day's details are stored before the scene change, since the popup belongs to the scene
    // being left.
    save->currentDailyChallenge = cell->levelID;
    config->isPlayCurrentDaily = cell->isCurrent;
    if (BackendManager* backend = BackendManager::Get()) backend->daily_challenge_start(config->dailyPlayDate);
    UIManager::GoToScene(static_cast<int>(Scene::Challenge));
}

void PopupDailyChallenge::TicketPlayDaily() {
    DataManager::Data* save = Data();
    ChallengeBtn* cell = currentChallengeBtn.get();
    if (!save || !cell) return;
    // With no ticket the shop opens in place of this popup, and prevGO lets it lead back here.
    if (save->ticket <= 0) {
        FormHome* home = Home();
        if (home) home->OpenPopupShopTicket();
        // Offline the home screen shows its no-internet popup instead: nothing must reopen this later.
        if (home && home->popupShopTicket && home->popupShopTicket->gameObject()->activeSelf())
            home->popupShopTicket->prevGO = popupGO;
        CloseOpen();
        return;
    }
    save->ticket -= 1;
    if (BackendManager* backend = BackendManager::Get()) backend->ticket_spend("daily_challenge", "0", false);
    // The unlock is recorded along with the ticket spent, so the day stays open after the attempt.
    if (cell->levelID >= 0 && cell->levelID < static_cast<int>(save->allDailyChallengeUnlockStatus.size()))
        save->allDailyChallengeUnlockStatus[static_cast<size_t>(cell->levelID)] = true;
    PlayChallenge();
}

void PopupDailyChallenge::AdsPlayDaily() {
    AdsManager* ads = AdsManager::Get();
    if (!ads) return;
    engine::Ref<PopupDailyChallenge> self(this);
    ads->ShowRewardedAd("play_daily",
                        [self] {
                            // The ad ends later, so both the popup and the chosen cell are checked
                            // again. The cell is read now, not when the ad was asked for.
                            if (!self || !self->currentChallengeBtn) return;
                            DataManager::Data* save = Data();
                            const int id = self->currentChallengeBtn->levelID;
                            if (save && id >= 0 && id < static_cast<int>(save->allDailyChallengeUnlockStatus.size()))
                                save->allDailyChallengeUnlockStatus[static_cast<size_t>(id)] = true;
                            self->PlayChallenge();
                        },
                        nullptr);
}

void PopupDailyChallenge::Close() { CloseOpen(); }

void PopupDailyChallenge::CloseOpen() {
    CloseDesGift();
    if (FormHome* home = Home()) home->CheckDailyChallengeNoti();
    // Named by its class because a plain Close would reach the override above, which calls this
    // method again without end.
    HomeLeastPopup::Close();
}

void PopupDailyChallenge::Update() {
    // A press anywhere dismisses an open gift description.
    if (engine::Input::GetMouseButtonDown(0)) CloseDesGift();
}

// Both descriptions share isOpenGift, and opening one hides the other. While the flag is set
// neither opens; CloseDesGift clears it.
void PopupDailyChallenge::OpenDesGift() {
    SetOn(descGift2, false);
    if (isOpenGift) return;
    SetOn(descGift, true);
    isOpenGift = true;
}

void PopupDailyChallenge::OpenDesGift2() {
    SetOn(descGift, false);
    if (isOpenGift) return;
    SetOn(descGift2, true);
    isOpenGift = true;
}

void PopupDailyChallenge::CloseDesGift() {
    // Returns early when nothing is open, so Update can call it on each press.
    if (!isOpenGift || !descGift) return;
    SetOn(descGift, false);
    SetOn(descGift2, false);
    isOpenGift = false;
}
