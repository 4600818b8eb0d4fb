#pragma once

#include "foundation/SingletonComponent.h"

// Haptic pulses under the saved vibration switch.
class VibrationManager : public SingletonComponent<VibrationManager> {
public:
    // Medium pulse: buttons, screw taps and moves, claims.
    static void TriggerVibrate();
    // Heavy pulse: a bomb exploding, the hammer striking.
    static void TriggerWarning();
    // The device's default vibration, whatever the switch.
    static void TriggerDefault();
    // Flips the vibration switch (the name is the design's).
    static void ChangeMusicSetting();
};
