#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "foundation/SingletonComponent.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

enum class SOUND_TYPE { SCREW_REMOVE = 0, SCREW_INSERT = 1, UI_CLICK = 2, POPUP_CLICK = 3, GAME_WIN = 4, REWARD = 5, SPIN = 6 };

// The two music tracks.
enum class BACKGROUND_TYPE { HOME = 0, GAME = 1 };

// Plays the effects on one source and the music on another, under the saved switches.
class SoundManager : public SingletonComponent<SoundManager> {
public:
    static constexpr float REWARD_DELAY = 0.2f;  // real seconds

    // Set in the scene; Awake fills what was left empty (two child sources, the built-in clips).
    engine::Ref<engine::AudioSource> backgroundMusic;
    engine::Ref<engine::AudioSource> soundFx;
    std::shared_ptr<engine::AudioClip> screwRemoveClip;
    std::shared_ptr<engine::AudioClip> screwInsertClip;
    std::shared_ptr<engine::AudioClip> uiClickClip;
    std::shared_ptr<engine::AudioClip> popupClip;
    std::shared_ptr<engine::AudioClip> gameWinClip;
    std::shared_ptr<engine::AudioClip> rewardClip;
    std::shared_ptr<engine::AudioClip> spinClip;
    std::shared_ptr<engine::AudioClip> homeBgClip;
    std::shared_ptr<engine::AudioClip> gameBgClip;

    void Awake() override;

    // Applies the saved switches to the two sources; start-up calls it once.
    void OnStart();
    void PlaySound(SOUND_TYPE soundType);
    // PlaySound on the live manager; nothing when none is placed (board tests, tools).
    static void Play(SOUND_TYPE soundType);
    void ChangeMusicSetting(bool b);
    void ChangeSoundSetting(bool b);
    void PlaySoundBackground(BACKGROUND_TYPE soundType);
    // Drops the reward sound's delayed start: the scene change calls it, so a reward sound asked for
    // just before the change is never heard in the next scene.
    void StopDelayedSounds();

    bool IsGame() const { return isGame; }

private:
    void FillDefaults();
    std::shared_ptr<engine::AudioClip> ClipOf(SOUND_TYPE soundType) const;

    bool isGame = true;
};
