#include "board/BoardFeedback.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "foundation/DataManager.h"

#if __has_include("foundation/VibrationManager.h")
#include "foundation/VibrationManager.h"
#define PLANKORA_BOARD_HAS_VIBRATION_MANAGER 1
#endif

namespace {

const char* ClipName(SOUND_TYPE type) {
    switch (type) {
        case SOUND_TYPE::SCREW_REMOVE: return "screw_remove";
        case SOUND_TYPE::SCREW_INSERT: return "screw_insert";
        case SOUND_TYPE::UI_CLICK: return "ui_click";
        case SOUND_TYPE::POPUP_CLICK: return "popup_click";
        case SOUND_TYPE::GAME_WIN: return "win";
        case SOUND_TYPE::REWARD: return "reward";
        case SOUND_TYPE::SPIN: return "spin";
    }
    return "ui_click";
}

}  // namespace

void BoardFeedback::PlaySound(SOUND_TYPE type) {
#ifdef PLANKORA_BOARD_HAS_SOUND_MANAGER
    if (SoundManager::instance) {
        SoundManager::instance->PlaySound(type);
        return;
    }
#endif
    if (DataManager::instance && !DataManager::instance->dataSaved.isSoundOn) return;
    if (!engine::AudioSystem::isOpen()) return;
    if (auto clip = engine::AudioClip::Get(ClipName(type))) engine::AudioSystem::Play(clip, 0.8f, false, false);
}

void BoardFeedback::Vibrate() {
#ifdef PLANKORA_BOARD_HAS_VIBRATION_MANAGER
    VibrationManager::TriggerVibrate();
    return;
#endif
    if (DataManager::instance && !DataManager::instance->dataSaved.isVibrate) return;
    engine::Haptics::Pulse(engine::Haptics::LIGHT);
}
