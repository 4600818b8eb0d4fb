/*
 * Decides when the game screen may show an interstitial on leaving, and works out how many
 * rewarded ads are left. Leaving passes through the capping check, and the callback that changes
 * the scene also stamps the capping. The slot functions edit the save record in place: the check
 * applies the day reset and the refill time that has passed, while the refill adds one slot
 * directly. Both use the same start time, so a change to one must keep the other's arithmetic
 * valid.
 */
#include "screens/game/FormGameShared.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "foundation/GameConst.h"
#include "foundation/GameManager.h"
#include "foundation/OleDate.h"
#include "foundation/UIManager.h"
#include "services/AdsManager.h"

namespace formgame {

// The time test is strict: with a capping of 60, an ad 60 seconds ago still blocks and one 61
// seconds ago does not.
bool InterstitialDue() {
    GameConfig* config = GameConfig::Get();
    if (!config || LevelIndex() <= 3 || config->canSkipAds) return false;
    return engine::Clock::Device().Now().SecondsSince(config->lastInterCapping) > config->cappingInter;
}

void StampInterstitial() {
    if (GameConfig* config = GameConfig::Get()) config->lastInterCapping = engine::Clock::Device().Now();
}

void LeaveTo(int scene, const char* placement) {
    if (!InterstitialDue()) {
        UIManager::GoToScene(scene);
        return;
    }
    // The scene is captured by value because the callback may run after this function has
    // returned. With no ad gate it runs at once, so the scene still changes.
    ShowInterstitial(placement, [scene] {
        StampInterstitial();
        UIManager::GoToScene(scene);
    });
}

void ShowInterstitial(const std::string& placement, std::function<void()> onFinish) {
    if (AdsManager* ads = AdsManager::Get())
        ads->ShowInterstitial(placement, std::move(onFinish));
    else if (onFinish)
        onFinish();
}

void ShowRewardedAd(const std::string& placement, std::function<void()> onSuccess, std::function<void()> onFail) {
    if (AdsManager* ads = AdsManager::Get()) {
        ads->ShowRewardedAd(placement, std::move(onSuccess), std::move(onFail));
        return;
    }
    engine::Log::Warning("Game screen: no ad gate for rewarded ad " + placement);
    if (onFail) onFail();
}

AdSlots CheckAdSlots(int slotMax, int timeRefill) {
    AdSlots slots;
    DataManager::Data* save = Save();
    if (!save) return slots;
    GameManager* game = GameManager::Peek();
    const int today = GameConst::DayNumber(game ? game->GetTimeLocal() : engine::Clock::Device().Now());
    // A new day returns before the bank is read, so banked slots and their start time carry over
    // unchanged.
    if (save->adsDayReset < today) {
        save->adsDayReset = today;
        save->adsCountInToday = 0;
        return slots;
    }
    if (save->adsCountInToday < slotMax) return slots;
    slots.counting = true;
    // Kept at 1 or more because it is a divisor below.
    const int refill = std::max(1, timeRefill);
    const engine::DateTime now = engine::Clock::Device().Now();
    const engine::DateTime start = OleDate::ToDateTime(save->adsStartTimeCount);
    int64_t elapsed = static_cast<int64_t>(now.SecondsSince(start));
    if (elapsed < 0) {
        // Mended: a clock set back restarts the refill from now instead of taking slots away.
        engine::Log::Info("Ad slots: the clock went back, the refill starts again");
        save->adsStartTimeCount = OleDate::FromDateTime(now);
        elapsed = 0;
    }
    // With slotMax 5, refill 600, 1 slot banked and 1500 seconds elapsed: 2 periods give 3 slots,
    // the start moves on by 1200 seconds, 300 stay elapsed and refillIn is 300.
    const int64_t periods = elapsed / refill;
    const int64_t banked = std::max(0, save->adsStartNumCount);
    slots.available = static_cast<int>(std::min<int64_t>(slotMax, banked + periods));
    if (periods > 0) {
        // Mended: the refill start moves on by the periods added, so the next check does not add them again.
        if (slots.available >= slotMax) {
            save->adsStartTimeCount = OleDate::FromDateTime(now);
            elapsed = 0;
        } else {
            save->adsStartTimeCount = OleDate::FromDateTime(start.AddSeconds(static_cast<double>(periods * refill)));
            elapsed -= periods * refill;
        }
    }
    save->adsStartNumCount = slots.available;
    slots.refillIn = slots.available < slotMax ? refill - static_cast<int>(elapsed % refill) : 0;
    return slots;
}

void RefillAdSlot() {
    DataManager::Data* save = Save();
    if (!save) return;
    // A negative count is taken as zero before the slot is added. The cap is applied when
    // CheckAdSlots next reads the bank.
    save->adsStartNumCount = std::max(0, save->adsStartNumCount) + 1;
    save->adsStartTimeCount = OleDate::FromDateTime(engine::Clock::Device().Now());
}

}  // namespace formgame
