/*
 * Ties the audio system to the engine's lifetime and frame events: construction opens it,
 * destruction closes it, and a reset stops sounds without closing it.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

namespace engine {

AudioModule::AudioModule(bool nullDevice) { AudioSystem::Open(nullDevice); }
AudioModule::~AudioModule() { AudioSystem::Close(); }

// Unscaled time, so slowing or stopping game time does not affect this clock.
void AudioModule::OnEndFrame() { AudioSystem::AdvanceNull(Time::unscaledDeltaTime); }
void AudioModule::OnPause(bool paused) { AudioSystem::SetPaused(paused); }
void AudioModule::OnReset() { AudioSystem::StopAll(); }

}  // namespace engine
