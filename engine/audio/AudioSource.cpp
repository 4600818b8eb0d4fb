/*
 * Drives one mixer voice per source and keeps its volume in line with the source's settings and
 * the global switches. Play takes a voice, Update counts down a delayed start and passes on volume
 * changes, and Stop releases the voice and cancels the delay. A voice number of 0 means the source
 * holds none. One-shots run on voices that the source does not track.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Switches {
    bool music = true;
    bool sound = true;
};
Switches& Sw() {
    static Switches s;
    return s;
}

}  // namespace

void AudioSettings::SetMusicOn(bool on) { Sw().music = on; }
bool AudioSettings::musicOn() { return Sw().music; }
void AudioSettings::SetSoundOn(bool on) { Sw().sound = on; }
bool AudioSettings::soundOn() { return Sw().sound; }
void AudioSettings::SetVolume(float v) { AudioSystem::SetMasterVolume(v); }
float AudioSettings::volume() { return AudioSystem::masterVolume(); }

AudioSource::~AudioSource() {
    if (voice_) AudioSystem::Stop(voice_);
}

float AudioSource::EffectiveVolume(float scale) const {
    bool switchedOn = isMusic ? AudioSettings::musicOn() : AudioSettings::soundOn();
    // A volume of 0.5 with scale 0.5 gives 0.25; mute or a switch that is off gives 0, and
    // negative products are raised to 0.
    return mute || !switchedOn ? 0.0f : std::max(0.0f, volume * scale);
}

void AudioSource::Play() {
    // Cancels a pending delayed start, which also keeps Update from starting the clip again on the
    // next frame.
    delay_ = -1;
    if (voice_) AudioSystem::Stop(voice_);
    voice_ = 0;
    if (!clip) return;
    appliedVolume_ = EffectiveVolume();
    // A muted source still runs, so turning it back on is heard at the right place.
    voice_ = AudioSystem::Play(clip, appliedVolume_, loop, isMusic);
}

void AudioSource::PlayDelayed(float seconds) {
    if (seconds <= 0) {
        Play();
        return;
    }
    // What is playing now continues until the delay runs out and Play replaces it.
    delay_ = seconds;
}

void AudioSource::Stop() {
    delay_ = -1;
    if (voice_) AudioSystem::Stop(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    float v = EffectiveVolume(volumeScale);
    // The voice number is not kept, so Stop, mute and later volume changes on this source do not
    // reach a one-shot.
    AudioSystem::Play(oneShot, v, false, isMusic);
}

bool AudioSource::isPlaying() const { return AudioSystem::IsPlaying(voice_); }
float AudioSource::time() const { return AudioSystem::PlaybackTime(voice_); }

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    // Counts in scaled time, so the countdown stands still while deltaTime is 0.
    if (delay_ >= 0) {
        delay_ -= Time::deltaTime;
        if (delay_ <= 0) Play();
    }
    if (!voice_) return;
    float v = EffectiveVolume();
    // The mixer is called only when the volume differs from the last one sent. This is how a
    // changed switch, mute or volume reaches a clip already playing.
    if (v != appliedVolume_) {
        AudioSystem::SetVolume(voice_, v);
        appliedVolume_ = v;
    }
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

// Copies the settings but not the voice or the pending delay, so the copy starts silent and two
// sources never stop each other's voice.
std::unique_ptr<Component> AudioSource::Clone() const {
    auto c = std::make_unique<AudioSource>();
    c->clip = clip;
    c->volume = volume;
    c->loop = loop;
    c->mute = mute;
    c->playOnAwake = playOnAwake;
    c->isMusic = isMusic;
    return c;
}

}  // namespace engine
