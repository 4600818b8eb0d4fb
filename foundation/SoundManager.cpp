/*
 * Plays effects and background music through two audio sources, following the switches in the save
 * record. Awake publishes the instance and fills in missing clips and sources; OnStart then
 * applies the saved switches to both. Switching music off only mutes its source, so the track
 * keeps being selected and started underneath. Effects are dropped at the request when sound is
 * off.
 */
#include "foundation/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "foundation/DataManager.h"

namespace {

// The record's defaults when no save record is loaded.
bool MusicOn() {
    DataManager::Data* save = DataManager::Record();
    return save ? save->isMusicOn : true;
}
bool SoundOn() {
    DataManager::Data* save = DataManager::Record();
    return save ? save->isSoundOn : true;
}

// Clips set beforehand are kept; only empty ones are looked up by name.
void FillClip(std::shared_ptr<engine::AudioClip>& clip, const char* name) {
    if (!clip) clip = engine::AudioClip::Get(name);
}

engine::AudioSource* MakeSource(engine::Transform* parent, const char* name, bool music) {
    auto* source = engine::GameObject::Create(name, parent)->AddComponent<engine::AudioSource>();
    source->isMusic = music;
    source->loop = music;
    return source;
}

}  // namespace

void SoundManager::Awake() {
    SingletonComponent<SoundManager>::Awake();
    FillDefaults();
}

// Clips come before sources, because a newly made music source takes gameBgClip straight away.
// That track matches the initial isGame of true.
void SoundManager::FillDefaults() {
    FillClip(screwRemoveClip, "screw_remove");
    FillClip(screwInsertClip, "screw_insert");
    FillClip(uiClickClip, "ui_click");
    FillClip(popupClip, "popup_click");
    FillClip(gameWinClip, "win");
    FillClip(rewardClip, "reward");
    FillClip(spinClip, "spin");
    FillClip(homeBgClip, "music_home");
    FillClip(gameBgClip, "music_game");
    if (!backgroundMusic) {
        backgroundMusic = MakeSource(transform(), "BackgroundMusic", true);
        backgroundMusic->clip = gameBgClip;  // a new manager starts on the game track
        backgroundMusic->mute = !MusicOn();
        backgroundMusic->Play();
    }
    if (!soundFx) soundFx = MakeSource(transform(), "SoundFx", false);
}

void SoundManager::OnStart() {
    if (backgroundMusic) backgroundMusic->mute = !MusicOn();
    if (soundFx) soundFx->mute = !SoundOn();
}

std::shared_ptr<engine::AudioClip> SoundManager::ClipOf(SOUND_TYPE soundType) const {
    switch (soundType) {
        case SOUND_TYPE::SCREW_REMOVE: return screwRemoveClip;
        case SOUND_TYPE::SCREW_INSERT: return screwInsertClip;
        case SOUND_TYPE::UI_CLICK: return uiClickClip;
        case SOUND_TYPE::POPUP_CLICK: return popupClip;
        case SOUND_TYPE::GAME_WIN: return gameWinClip;
        case SOUND_TYPE::REWARD: return rewardClip;
        case SOUND_TYPE::SPIN: return spinClip;
    }
    // Reached only by a value outside the enumerators; PlaySound then leaves the source untouched.
    return nullptr;
}

void SoundManager::Play(SOUND_TYPE soundType) {
    if (instance) instance->PlaySound(soundType);
}

void SoundManager::PlaySound(SOUND_TYPE soundType) {
    if (!SoundOn() || !soundFx) return;
    auto clip = ClipOf(soundType);
    if (!clip) return;  // not one of the seven kinds
    soundFx->clip = clip;
    if (soundType == SOUND_TYPE::REWARD) {
        // plays whatever clip the source holds by then
        engine::Tween::DelayedCall(this, REWARD_DELAY, [this] {
            // The source may have been destroyed during the delay, so it is checked again.
            if (soundFx) soundFx->Play();
        });
        return;
    }
    soundFx->Play();
}

// The delayed call was registered with this object as its target, which is how it is found here.
void SoundManager::StopDelayedSounds() { engine::Tween::Kill(this); }

void SoundManager::ChangeMusicSetting(bool b) {
    // Without a save record only the live source changes, and MusicOn goes on answering true.
    if (DataManager::Data* save = DataManager::Record()) save->isMusicOn = b;
    if (backgroundMusic) backgroundMusic->mute = !b;
}

void SoundManager::ChangeSoundSetting(bool b) {
    if (DataManager::Data* save = DataManager::Record()) save->isSoundOn = b;
    if (soundFx) soundFx->mute = !b;
}

void SoundManager::PlaySoundBackground(BACKGROUND_TYPE soundType) {
    bool game;
    switch (soundType) {
        case BACKGROUND_TYPE::GAME: game = true; break;
        case BACKGROUND_TYPE::HOME: game = false; break;
        default: return;
    }
    // Asking for the current track does not restart it. On a new manager a request for GAME
    // therefore does nothing.
    if (isGame == game) return;
    // Recorded even when there is no music source, so IsGame still reports the last track asked
    // for.
    isGame = game;
    if (!backgroundMusic) return;
    backgroundMusic->clip = game ? gameBgClip : homeBgClip;
    backgroundMusic->Play();  // switched and started even while muted
}
