#pragma once

#include <functional>
#include <source_location>
#include <string>

#include "engine/core/GameObject.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"

// Helpers shared by the game screen's sources and its popups.
namespace formgame {

// The save record and the config through the checked accessors; a missing manager is reported for the
// caller's file.
inline DataManager::Data* Save(std::source_location where = std::source_location::current()) {
    return DataManager::Record(where);
}
inline GameConfig* Config(std::source_location where = std::source_location::current()) {
    return GameConfig::Get(where);
}

inline int LevelIndex(std::source_location where = std::source_location::current()) {
    DataManager::Data* save = Save(where);
    return save ? save->level : 0;
}
inline bool IsStep2(std::source_location where = std::source_location::current()) {
    DataManager::Data* save = Save(where);
    return save && save->isNextLevel;
}

template <class T>
void Show(const engine::Ref<T>& popup) {
    if (popup) popup->gameObject()->SetActive(true);
}
inline void Show(engine::GameObject* go, bool value) {
    if (go) go->SetActive(value);
}

// "retry", "rechallenge" and "back_home" interstitials: past level index 3, the last interstitial older
// than the capping and no skip-ads time running.
bool InterstitialDue();
// Stamps the interstitial capping with now.
void StampInterstitial();
// Changes to `scene`, after the interstitial at `placement` when one is due.
void LeaveTo(int scene, const char* placement);

// The ad gate's interstitial; without a gate onFinish runs at once.
void ShowInterstitial(const std::string& placement, std::function<void()> onFinish);
// The ad gate's rewarded ad; without a gate it fails.
void ShowRewardedAd(const std::string& placement, std::function<void()> onSuccess, std::function<void()> onFail);

// The day's rewarded ads for boosters, as the save record keeps them: up to slotMax a game day are free;
// past that they come from a bank of slots, one refilled every timeRefill seconds.
struct AdSlots {
    bool counting = false;  // the day's free ads are used up: ads come from the bank
    int available = 0;      // slots in the bank
    int refillIn = 0;       // seconds to the next slot while the bank is not full
};
// The daily reset (the first check of a new game day clears the count) and the refill of the bank.
AdSlots CheckAdSlots(int slotMax, int timeRefill);
// One more slot at the end of a refill countdown; the next refill starts now.
void RefillAdSlot();

}  // namespace formgame
