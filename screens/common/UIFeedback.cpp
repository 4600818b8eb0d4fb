/*
 * Gives button handlers one place for their click sounds and haptic pulse, handed on to the sound
 * and vibration managers.
 */
#include "screens/common/UIFeedback.h"

#include "foundation/SoundManager.h"
#include "foundation/VibrationManager.h"

void UIFeedback::Click() {
    SoundManager::Play(SOUND_TYPE::UI_CLICK);
}

void UIFeedback::PopupClick() {
    SoundManager::Play(SOUND_TYPE::POPUP_CLICK);
}

void UIFeedback::Vibrate() { VibrationManager::TriggerVibrate(); }
