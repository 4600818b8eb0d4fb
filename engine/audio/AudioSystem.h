#pragma once

#include <memory>

namespace engine {

class AudioClip;

// The mixer: voices playing clips, on an SDL audio device or on a null device that only keeps time
// (headless runs and tests; what starts is recorded either way).
class AudioSystem {
public:
    // Opens the SDL device, or the null device when asked or when no device can be opened.
    static bool Open(bool nullDevice);
    static void Close();
    static bool isOpen();
    static bool isNullDevice();

    // Returns a voice id (0 when nothing could play). Every start is recorded (AudioRecorder).
    static int Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool music);
    static void Stop(int voice);
    static void SetVolume(int voice, float volume);
    static bool IsPlaying(int voice);
    static float PlaybackTime(int voice);
    static void StopAll();
    static int voiceCount();

    static void SetMasterVolume(float volume);
    static float masterVolume();
    static void SetPaused(bool paused);
    // The null device's clock: voices end when their clip has run out.
    static void AdvanceNull(float seconds);
};

}  // namespace engine
