/*
 * Refreshes the home screen's badges, progress bars and currency figures from the save record and
 * the config. Methods fetch Data() and Config() afresh on each call and do without them when they
 * are null. Some calls are more than a redraw: the spin check stores the progress it has shown,
 * the daily check syncs two completion marks, and opening the ticket chest moves pending rewards
 * into the balance. Currency figures either jump to the saved value or run up to it through
 * RunCounter().
 */
#include "screens/home/FormHome.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameConst.h"
#include "foundation/GameManager.h"
#include "foundation/VipInfo.h"
#include "screens/common/GameUI.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/home/FormHomeShared.h"

using namespace FormHomeShared;

namespace {

}  // namespace

// One claimable tier among the three is enough to light the badge; without a GameManager it is
// switched off.
void FormHome::CheckVIPNoti() {
    GameManager* manager = GameManager::Get();
    const bool claimable = manager && (manager->CountCanClaimVip(VipType::VIP7) > 0 ||
                                       manager->CountCanClaimVip(VipType::VIP3) > 0 ||
                                       manager->CountCanClaimVip(VipType::VIP30) > 0);
    SetActive(vipNoti, claimable);
}

// Shows the progress seen last time, then runs up to the current one. With target 10, last 8 and
// current 13, the bar opens at 8/10, the badge lights because 13 is capped to 10, and the tween
// counts 8 to 10.
void FormHome::CheckSpinProgress() {
    DataManager::Data* data = Data();
    GameConfig* config = Config();
    if (!data || !config) return;
    if (data->level < 2) {
        SetActive(spinGO, false);
        return;
    }
    // The floor of 1 keeps the fill division valid when the configured target is zero or negative.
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
        // The tween passes fractions; the cast to int drops them, so bar and text move in whole
        // steps.
        engine::Tween::Value<float>(this, static_cast<float>(from), static_cast<float>(to), 0.5f,
                                    [show](float v) { show(static_cast<int>(v)); });
        data->lastSpinProgress = to;
    }
}

void FormHome::CheckSkinNoti() {
    IHomePopups* popups = Popups();
    SetActive(skinNoti, popups && popups->HasUnlockableSkin(*this));
}

// Hides the badge first, so an early return leaves it off. It lights while today's challenge is
// open, or when it is done and the win count has just hit a reward target whose status is not yet
// set.
void FormHome::CheckDailyChallengeNoti() {
    SetActive(dailyChallengeNoti, false);
    DataManager::Data* data = Data();
    GameConfig* config = Config();
    if (!data || !config || data->level < config->dailyChallengeOpenLevel - 1) return;
    const int today = GameConst::DayNumber(timeNow);
    // The config flag and the saved day confirm each other: a set flag stamps today into the save,
    // and a saved day of today or later sets the flag again. The rest of the method then needs to
    // test the flag alone.
    if (config->isCompleteCurrentDaily) data->currentDailyChallengeDay = today;
    if (data->currentDailyChallengeDay >= today) config->isCompleteCurrentDaily = true;
    if (config->isCompleteCurrentDaily) {
        const int wins = static_cast<int>(std::count(data->allDailyChallengeStatus.begin(),
                                                     data->allDailyChallengeStatus.end(), true));
        IHomePopups* popups = Popups();
        const std::vector<int> targets = popups ? popups->DailyChallengeTargets(*this) : std::vector<int>{};
        // The match must be exact. With targets 3 and 7, seven wins give index 1 and five wins
        // give no badge. A status list too short for the index counts as not yet rewarded.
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
    if (DataManager::Data* data = Data(); data && data->isNoAds) SetActive(iapBtn, false);
}

void FormHome::CheckStarterPack() {
    if (DataManager::Data* data = Data(); data && data->isStarterPack_WhiteValentine) SetActive(starterPackBtn, false);
}

namespace {

// Shared by the ticket and skin chests. The chest id is clamped to the target list, so with
// targets 10 and 20 an id of 5 uses 20, and a shown count of 5 scales the fill to 0.25. An empty
// list returns earlier, since the clamp would have no valid range.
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

// Pays two tickets for each pending reward, so 3 rewards give 6. The pending count is cleared
// along with the payment, so a second call finds an amount of 0 and returns. GameManager receives
// the same amount in ticketCount.
void FormHome::OpenTicketChestReward() {
    DataManager::Data* data = Data();
    if (!data) return;
    const int amount = 2 * data->ticketRewardCount;
    if (amount < 1) return;
    data->ticketRewardCount = 0;
    data->ticket += amount;
    if (GameManager* game = GameManager::Get()) {
        game->canTicketFly = true;
        game->ticketCount = amount;
    }
}

void FormHome::UpdateTicketInstant() {
    DataManager::Data* data = Data();
    if (!data) return;
    if (homeTicketText) homeTicketText->SetText(std::to_string(data->ticket));
    if (homeSilverTicketText) homeSilverTicketText->SetText(std::to_string(data->silverTicket));
    if (homeGoldenScrewText) homeGoldenScrewText->SetText(std::to_string(data->goldenScrew));
}

// Takes the start figure from the label at once but reads the balance after the 1.25 second delay,
// so changes made in between are included. The label is checked again after the delay and on each
// tween step.
void FormHome::RunCounter(engine::Text* text, int currency) {
    if (!text) return;
    const int start = GameUI::ShownNumber(text);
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

// Uses the same numbering as RunCounter() (0 ticket, 1 silver ticket, 2 golden screw) and passes
// it on to the shop popup, so both displays refresh together.
void FormHome::RefreshCounters(int kind) {
    if (kind == 0) UpdateTicketsRun();
    if (kind == 1) UpdateSilverTicketsRun();
    if (kind == 2) UpdateGoldenScrewRun();
    if (popupShopTicket) popupShopTicket->RefreshCounter(kind);
}
