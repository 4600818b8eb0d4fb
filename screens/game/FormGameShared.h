#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"

// Helpers shared by the game screen's sources and its popups.
namespace formgame {

inline DataManager::Data* Save() { return DataManager::Record(); }
inline GameConfig* Config() { return GameConfig::Get(); }

inline int LevelIndex() { return Save() ? Save()->level : 0; }
inline bool IsStep2() { return Save() && Save()->isNextLevel; }

template <class T>
void Show(const engine::Ref<T>& popup) {
    if (popup) popup->gameObject()->SetActive(true);
}
inline void Show(engine::GameObject* go, bool value) {
    if (go) go->SetActive(value);
}

// The ad gate's interstitial; without a gate onFinish runs at once.
void ShowInterstitial(const std::string& placement, std::function<void()> onFinish);
// The ad gate's rewarded ad; without a gate it fails.
void ShowRewardedAd(const std::string& placement, std::function<void()> onSuccess, std::function<void()> onFail);

}  // namespace formgame
