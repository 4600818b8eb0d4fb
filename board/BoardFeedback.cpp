/*
 * Turns a sound type into a clip name and plays it when no SoundManager exists; with one, the
 * request is handed over whole. Haptic pulses pass straight to VibrationManager.
 */
#include "board/BoardFeedback.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "foundation/DataManager.h"
#include "foundation/VibrationManager.h"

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
    // A type with no clip here gives null, which PlaySound takes as nothing to play.
    return nullptr;
}

}  // namespace

void BoardFeedback::PlaySound(SOUND_TYPE type) {
    if (SoundManager::instance) {
        SoundManager::instance->PlaySound(type);
        return;
    }
    // Without a DataManager the sound counts as switched on.
    if (DataManager::instance && !DataManager::instance->dataSaved.isSoundOn) return;
    const char* name = ClipName(type);
    if (!name || !engine::AudioSystem::isOpen()) return;
    if (auto clip = engine::AudioClip::Get(name)) engine::AudioSystem::Play(clip, 0.8f, false, false);
}

void BoardFeedback::Vibrate() { VibrationManager::TriggerVibrate(); }
