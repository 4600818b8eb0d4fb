/*
 * Sends haptic pulses to the platform service; two of the three triggers ask the saved vibration
 * setting first.
 */
#include "foundation/VibrationManager.h"

#include "foundation/DataManager.h"
#include "platform/IHaptics.h"
#include "platform/PlatformServices.h"

namespace {

// The record's default when no save record is loaded.
bool VibrateOn() {
    DataManager::Data* save = DataManager::Record();
    return save ? save->isVibrate : true;
}

}  // namespace

void VibrationManager::TriggerVibrate() {
    if (VibrateOn()) platform::PlatformServices::Haptics().Pulse(platform::HapticPulse::Medium);
}

void VibrationManager::TriggerWarning() {
    if (VibrateOn()) platform::PlatformServices::Haptics().Pulse(platform::HapticPulse::Heavy);
}

// Does not consult the setting, so it pulses even when vibration is switched off.
void VibrationManager::TriggerDefault() {
    platform::PlatformServices::Haptics().Pulse(platform::HapticPulse::DefaultVibration);
}

// Flips isVibrate, the flag VibrateOn reads; does nothing when there is no save record.
void VibrationManager::ChangeMusicSetting() {
    if (DataManager::Data* save = DataManager::Record()) save->isVibrate = !save->isVibrate;
}
