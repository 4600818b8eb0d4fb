#pragma once

#include "foundation/SoundManager.h"

// The board's sounds and haptic pulses: through the sound manager when one is placed, else straight
// to the engine's audio under the saved sound switch.
class BoardFeedback {
public:
    static void PlaySound(SOUND_TYPE type);
    static void Vibrate();
};
