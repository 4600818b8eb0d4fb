/*
 * Mixes clips into interleaved float stereo for an SDL callback, or only advances their positions
 * when there is no device. Voices, master gain and device handle share one Mixer, guarded by
 * whichever lock suits the current output. Play adds a voice, MixInto or AdvanceNull moves it
 * along and drops it once its clip runs out, and callers refer to it by id meanwhile. Open falls
 * back to the null device when SDL can't provide an output.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Voice {
    int id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // samples
    float volume = 1;
    bool loop = false;
};

struct Mixer {
    std::mutex mutex;  // the null device's lock; the SDL device uses its own
    SDL_AudioDeviceID device = 0;
    bool open = false;
    bool nullDevice = true;
    std::vector<Voice> voices;
    // Starts at 1 so that 0 can mean no voice; Close leaves it as it is, so ids don't start over
    // after a reopen.
    int nextId = 1;
    float master = 1;
};
Mixer& M() {
    static Mixer m;
    return m;
}

// Holds the audio thread off the voice list.
class Lock {
public:
    Lock() {
        // The destructor tests device again, so device must not change while a Lock is held.
        if (M().device) SDL_LockAudioDevice(M().device);
        else M().mutex.lock();
    }
    ~Lock() {
        if (M().device) SDL_UnlockAudioDevice(M().device);
        else M().mutex.unlock();
    }
};

void MixInto(float* out, int frames) {
    auto& m = M();
    std::fill(out, out + frames * 2, 0.0f);
    for (Voice& v : m.voices) {
        const auto& s = v.clip->samples;
        if (s.empty()) continue;
        size_t pos = static_cast<size_t>(v.position);
        for (int i = 0; i < frames; ++i) {
            // Checked before each read: a 3-sample loop asked for 5 frames plays samples 0, 1, 2,
            // 0, 1 and ends at position 2, while a one-shot breaks off and adds nothing more.
            if (pos >= s.size()) {
                if (!v.loop) break;
                pos = 0;
            }
            float x = s[pos++] * v.volume * m.master;
            out[2 * i] += x;
            out[2 * i + 1] += x;
        }
        v.position = static_cast<double>(pos);
    }
    std::erase_if(m.voices, [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.clip->samples.size()); });
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// SDL holds the device lock while it calls this, so MixInto takes no lock of its own. A frame is
// two 4-byte floats: 8192 bytes make 1024 frames.
void SDLCALL Callback(void*, Uint8* stream, int bytes) {
    MixInto(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

// Call with a Lock held and don't keep the pointer past it: adding or erasing voices can move the
// elements.
Voice* Find(int id) {
    for (Voice& v : M().voices)
        if (v.id == id) return &v;
    return nullptr;
}

}  // namespace

bool AudioSystem::Open(bool nullDevice) {
    auto& m = M();
    if (m.open) return true;
    m.open = true;
    m.nullDevice = true;
    if (nullDevice) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio (") + SDL_GetError() + "); sounds are recorded only");
        return true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = AudioClip::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    // Passing 0 for the allowed changes makes SDL convert to the hardware's format, so Callback
    // can count on float stereo.
    m.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m.device) {
        Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "); sounds are recorded only");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return true;
    }
    m.nullDevice = false;
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(m.device, 0);
    return true;
}

void AudioSystem::Close() {
    auto& m = M();
    if (m.device) {
        // After this the callback no longer runs, so the voices can be cleared under the plain
        // mutex.
        SDL_CloseAudioDevice(m.device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m.device = 0;
    }
    {
        std::lock_guard lock(m.mutex);
        m.voices.clear();
    }
    m.open = false;
    m.nullDevice = true;
}

bool AudioSystem::isOpen() { return M().open; }
bool AudioSystem::isNullDevice() { return M().nullDevice; }

int AudioSystem::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool music) {
    if (!clip || clip->samples.empty()) return 0;
    // Reads clip->name, so it must precede the move below. The music flag goes only to the record,
    // not to the mix.
    AudioRecorder::Record({clip->name, std::max(0.0f, volume), loop, music, Time::unscaledTime});
    Lock lock;
    Voice v;
    v.id = M().nextId++;
    v.clip = std::move(clip);
    v.volume = std::max(0.0f, volume);
    v.loop = loop;
    M().voices.push_back(std::move(v));
    return M().voices.back().id;
}

void AudioSystem::Stop(int voice) {
    Lock lock;
    std::erase_if(M().voices, [voice](const Voice& v) { return v.id == voice; });
}

void AudioSystem::SetVolume(int voice, float volume) {
    Lock lock;
    if (Voice* v = Find(voice)) v->volume = std::max(0.0f, volume);
}

bool AudioSystem::IsPlaying(int voice) {
    if (voice == 0) return false;
    Lock lock;
    return Find(voice) != nullptr;
}

float AudioSystem::PlaybackTime(int voice) {
    Lock lock;
    Voice* v = Find(voice);
    // For a looping voice this is the time within the current pass.
    return v ? static_cast<float>(v->position / AudioClip::SAMPLE_RATE) : 0.0f;
}

void AudioSystem::StopAll() {
    Lock lock;
    M().voices.clear();
}

int AudioSystem::voiceCount() {
    Lock lock;
    return static_cast<int>(M().voices.size());
}

void AudioSystem::SetMasterVolume(float volume) {
    Lock lock;
    M().master = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSystem::masterVolume() { return M().master; }

void AudioSystem::SetPaused(bool paused) {
    if (M().device) SDL_PauseAudioDevice(M().device, paused ? 1 : 0);
}

void AudioSystem::AdvanceNull(float seconds) {
    auto& m = M();
    if (!m.nullDevice || seconds <= 0) return;
    // device is 0 whenever nullDevice is set, so this is the same mutex Lock would take.
    std::lock_guard lock(m.mutex);
    double step = static_cast<double>(seconds) * AudioClip::SAMPLE_RATE;
    for (Voice& v : m.voices) {
        double length = static_cast<double>(v.clip->samples.size());
        v.position += step;
        // One step may span several passes: at length 100, position 90 plus 230 is 320, which
        // wraps to 20.
        if (v.loop && length > 0) v.position = std::fmod(v.position, length);
    }
    std::erase_if(m.voices, [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.clip->samples.size()); });
}

}  // namespace engine
