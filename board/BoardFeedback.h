#pragma once

#if __has_include("foundation/SoundManager.h")
#include "foundation/SoundManager.h"
#define PLANKORA_BOARD_HAS_SOUND_MANAGER 1
#else
// The game's sound kinds; the foundation's sound manager owns this enumeration once it exists.
enum class SOUND_TYPE { SCREW_REMOVE = 0, SCREW_INSERT = 1, UI_CLICK = 2, POPUP_CLICK = 3, GAME_WIN = 4, REWARD = 5, SPIN = 6 };
#endif

// The board's sounds and haptic pulses: through the foundation's sound and vibration managers when
// they exist, else straight to the engine's audio and haptics, respecting the saved switches.
class BoardFeedback {
public:
    static void PlaySound(SOUND_TYPE type);
    static void Vibrate();
};
