#include "services/AdsManager.h"

#include "engine/core/GameObject.h"
#include "foundation/DataManager.h"
#include "foundation/GameManager.h"

void AdsManager::Awake() {
    if (Ins && Ins.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Ins = this;
}

void AdsManager::ShowBanner() {
    const bool savedNoAds = DataManager::instance && DataManager::instance->dataSaved.isNoAds;
    const bool vip = GameManager::instance && GameManager::instance->isVip;
    if (isNoAds || savedNoAds || vip || isMkt) return;
    bannerShowing = true;
}

void AdsManager::HideBanner() { bannerShowing = false; }
