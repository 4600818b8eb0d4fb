#include "foundation/VibrationManager.h"

#include "foundation/DataManager.h"
#include "platform/IHaptics.h"
#include "platform/PlatformServices.h"

namespace {

// The record's default when no save record is loaded.
bool VibrateOn() { return DataManager::instance ? DataManager::instance->dataSaved.isVibrate : true; }

}  // namespace

void VibrationManager::TriggerVibrate() {
    if (VibrateOn()) platform::PlatformServices::Haptics().Pulse(platform::HapticPulse::Medium);
}

void VibrationManager::TriggerWarning() {
    if (VibrateOn()) platform::PlatformServices::Haptics().Pulse(platform::HapticPulse::Heavy);
}

void VibrationManager::TriggerDefault() {
    platform::PlatformServices::Haptics().Pulse(platform::HapticPulse::DefaultVibration);
}

void VibrationManager::ChangeMusicSetting() {
    if (DataManager::instance) DataManager::instance->dataSaved.isVibrate = !DataManager::instance->dataSaved.isVibrate;
}
