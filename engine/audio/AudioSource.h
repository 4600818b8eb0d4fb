#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// Plays a clip, once or looping; one-shots layer on top. Music sources follow the music switch,
// the rest the sound switch (AudioSettings).
class AudioSource : public Component {
public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    bool isMusic = false;

    // Starts the clip from the beginning, stopping what this source played before.
    void Play();
    void PlayDelayed(float seconds);  // scaled time, like the rest of the frame
    void Stop();
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    bool isPlaying() const;
    float time() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::unique_ptr<Component> Clone() const override;

private:
    float EffectiveVolume(float scale = 1) const;
    int voice_ = 0;
    float appliedVolume_ = -1;
    float delay_ = -1;  // seconds until a delayed Play, < 0 when none
};

// The player's switches and the master volume, applied to every source.
class AudioSettings {
public:
    static void SetMusicOn(bool on);
    static bool musicOn();
    static void SetSoundOn(bool on);
    static bool soundOn();
    static void SetVolume(float volume);
    static float volume();
};

}  // namespace engine
