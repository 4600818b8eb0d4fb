/*
 * Sends single player values to the analytics service as user properties. The OnSetUserProperty
 * calls start coroutines that all end up in PropertyRoutine, so a caller does not wait for the
 * backend itself. That routine waits for the ready flag, asks CanSendEvents, picks the value and
 * passes it to OnSetProperty, where a service exception becomes a log line.
 */
#include "services/BackendManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "foundation/DataManager.h"
#include "platform/IAnalytics.h"
#include "platform/ReportingServices.h"

void BackendManager::OnSetUserProperty_Lose() { StartCoroutine(IE_OnSetUserProperty_Lose()); }
void BackendManager::OnSetUserProperty_Booster() { StartCoroutine(IE_OnSetUserProperty_Booster()); }
void BackendManager::OnSetUserProperty_RewardAds() { StartCoroutine(IE_OnSetUserProperty_RewardAds()); }
void BackendManager::OnSetUserProperty_InterAds() { StartCoroutine(IE_OnSetUserProperty_InterAds()); }
void BackendManager::OnSetUserProperty() { StartCoroutine(ie_OnSetUserProperty()); }
void BackendManager::OnSetUserProperties_Day(int day) { StartCoroutine(IE_OnSetUserProperties_Day(day)); }

engine::Routine BackendManager::IE_OnSetUserProperty_Lose() { return PropertyRoutine(UserProperty::Lose); }
engine::Routine BackendManager::IE_OnSetUserProperty_Booster() { return PropertyRoutine(UserProperty::Booster); }
engine::Routine BackendManager::IE_OnSetUserProperties_Day(int day) { return PropertyRoutine(UserProperty::Day, day); }
engine::Routine BackendManager::IE_OnSetUserProperty_RewardAds() { return PropertyRoutine(UserProperty::RewardAds); }
engine::Routine BackendManager::IE_OnSetUserProperty_InterAds() { return PropertyRoutine(UserProperty::InterAds); }
engine::Routine BackendManager::ie_OnSetUserProperty() { return PropertyRoutine(UserProperty::Level); }

engine::Routine BackendManager::PropertyRoutine(UserProperty which, int day) {
    // Calls made during start-up are held here until the flag turns true. There is no time limit,
    // and check must be set before the first poll.
    co_await engine::WaitUntil([this] { return check->backendReady.load(); });
    if (!CanSendEvents()) co_return;
    // The day comes from the argument, so this case ends before the save record is looked up and
    // works without one.
    if (which == UserProperty::Day) {
        OnSetProperty("user_day", day);
        co_return;
    }
    // The counts and the level are read now, not when the routine was started.
    DataManager::Data* data = DataManager::Record();
    if (!data) {
        engine::Log::Error("User Property Error: no save record");
        co_return;
    }
    switch (which) {
        case UserProperty::Lose: OnSetProperty("user_lose", data->loseCountUserProperty); break;
        case UserProperty::Booster: OnSetProperty("user_booster", data->boosterCountUserProperty); break;
        case UserProperty::RewardAds: OnSetProperty("user_rwads", data->rewardAdsCountUserProperty); break;
        case UserProperty::InterAds: OnSetProperty("user_interads", data->interAdsCountUserProperty); break;
        // Sent one higher than stored: a saved level of 0 is reported as 1.
        case UserProperty::Level: OnSetProperty("level", data->level + 1); break;
        case UserProperty::Day: break;
    }
}

// Exceptions derived from std::exception are logged with the key and stop here, so the calling
// routine still runs to its end.
void BackendManager::OnSetProperty(const std::string& key, const std::string& value) {
    try {
        platform::ReportingServices::Analytics().SetUserProperty(key, value);
    } catch (const std::exception& e) {
        engine::Log::Error("User Property Error: " + key + ": " + e.what());
    }
}
