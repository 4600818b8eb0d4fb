#include "services/BackendManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "foundation/DataManager.h"
#include "platform/IAnalytics.h"
#include "platform/ReportingServices.h"

void BackendManager::OnDisable() { propertyPending.fill(false); }

void BackendManager::StartProperty(PendingProperty which) {
    auto& pending = propertyPending[static_cast<int>(which)];
    if (pending) return;  // the waiting update reads the latest value when it runs
    pending = true;
    StartCoroutine(PropertyRoutine(which));
}

void BackendManager::OnSetUserProperty_Lose() { StartProperty(PendingProperty::Lose); }
void BackendManager::OnSetUserProperty_Booster() { StartProperty(PendingProperty::Booster); }
void BackendManager::OnSetUserProperty_RewardAds() { StartProperty(PendingProperty::RewardAds); }
void BackendManager::OnSetUserProperty_InterAds() { StartProperty(PendingProperty::InterAds); }
void BackendManager::OnSetUserProperty() { StartProperty(PendingProperty::Level); }
void BackendManager::OnSetUserProperties_Day(int day) {
    pendingDay = day;
    StartProperty(PendingProperty::Day);
}

engine::Routine BackendManager::IE_OnSetUserProperty_Lose() { return PropertyRoutine(PendingProperty::Lose); }
engine::Routine BackendManager::IE_OnSetUserProperty_Booster() { return PropertyRoutine(PendingProperty::Booster); }
engine::Routine BackendManager::IE_OnSetUserProperties_Day(int day) {
    pendingDay = day;
    return PropertyRoutine(PendingProperty::Day);
}
engine::Routine BackendManager::IE_OnSetUserProperty_RewardAds() { return PropertyRoutine(PendingProperty::RewardAds); }
engine::Routine BackendManager::IE_OnSetUserProperty_InterAds() { return PropertyRoutine(PendingProperty::InterAds); }
engine::Routine BackendManager::ie_OnSetUserProperty() { return PropertyRoutine(PendingProperty::Level); }

engine::Routine BackendManager::PropertyRoutine(PendingProperty which) {
    co_await engine::WaitUntil([this] { return check->backendReady.load(); });
    propertyPending[static_cast<int>(which)] = false;
    if (!CanSendEvents()) co_return;
    if (which == PendingProperty::Day) {
        OnSetProperty("user_day", pendingDay);
        co_return;
    }
    DataManager::Data* data = DataManager::Record();
    if (!data) {
        engine::Log::Error("User Property Error: no save record");
        co_return;
    }
    switch (which) {
        case PendingProperty::Lose: OnSetProperty("user_lose", data->loseCountUserProperty); break;
        case PendingProperty::Booster: OnSetProperty("user_booster", data->boosterCountUserProperty); break;
        case PendingProperty::RewardAds: OnSetProperty("user_rwads", data->rewardAdsCountUserProperty); break;
        case PendingProperty::InterAds: OnSetProperty("user_interads", data->interAdsCountUserProperty); break;
        case PendingProperty::Level: OnSetProperty("level", data->level + 1); break;
        default: break;
    }
}

void BackendManager::OnSetProperty(const std::string& key, const std::string& value) {
    try {
        platform::ReportingServices::Analytics().SetUserProperty(key, value);
    } catch (const std::exception& e) {
        engine::Log::Error("User Property Error: " + key + ": " + e.what());
    }
}
