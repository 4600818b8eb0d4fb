#include "screens/common/UIFeedback.h"

#include "foundation/SoundManager.h"
#include "foundation/VibrationManager.h"

void UIFeedback::Click() {
    if (SoundManager::instance) SoundManager::instance->PlaySound(SOUND_TYPE::UI_CLICK);
}

void UIFeedback::PopupClick() {
    if (SoundManager::instance) SoundManager::instance->PlaySound(SOUND_TYPE::POPUP_CLICK);
}

void UIFeedback::Vibrate() { VibrationManager::TriggerVibrate(); }
