/*
 * Generates the built-in sounds as mono float samples from sines, noise and envelopes. Make picks
 * a recipe by name; the recipes build a buffer with the helpers, and several layer more sounds on
 * top with Mix or AddBell. Noise starts from fixed seeds, so a name yields the same sound each
 * time. Layers are simply summed, with no limiting here, and an unknown name yields an empty
 * vector, which AudioClips::Get relies on to detect it.
 */
#include "engine/audio/AudioSynth.h"

#include <cmath>
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;
constexpr float RATE = static_cast<float>(AudioClip::SAMPLE_RATE);

// A xorshift generator scaled to -1..1. The state must not be zero: shifts and xors would keep it
// zero and each sample would be -1.
struct Noise {
    uint32_t state = 0x12345678u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

std::vector<float> Silence(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * RATE), 0.0f); }

// Rises linearly from 0 to 1 over attack, then decays exponentially: decay seconds after the peak
// the level is about 0.37. It never quite reaches zero.
float Env(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A bell-like note: a few partials with their own decays.
void AddBell(std::vector<float>& out, float start, float freq, float length, float gain) {
    // Each row holds a frequency ratio, an amplitude and a decay factor. Higher partials are
    // quieter and fade sooner, and the ratios 3.01 and 4.2 lie off the exact harmonics, which
    // gives the metallic colour. A 1250 Hz bell sounds at 1250, 2500, 3762.5 and 5250 Hz.
    const float partials[4][3] = {{1, 1, 1}, {2.0f, 0.5f, 0.6f}, {3.01f, 0.25f, 0.4f}, {4.2f, 0.12f, 0.25f}};
    size_t s0 = static_cast<size_t>(start * RATE);
    size_t n = static_cast<size_t>(length * RATE);
    // Stops at the end of the buffer, so the caller must make it long enough for the tail.
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        float t = static_cast<float>(i) / RATE;
        float v = 0;
        for (auto& p : partials) v += p[1] * std::sin(2 * PI * freq * p[0] * t) * Env(t, 0.004f, length * 0.35f * p[2]);
        out[s0 + i] += v * gain;
    }
}

// A soft plucked or padded note for the music loops.
void AddTone(std::vector<float>& out, float start, float freq, float length, float gain, float attack) {
    size_t s0 = static_cast<size_t>(start * RATE);
    size_t n = static_cast<size_t>(length * RATE);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / RATE;
        // Fades the last 0.25 s down to zero, so the note ends without a click. The max below
        // keeps the factor from going negative.
        float release = std::min(1.0f, (length - t) / 0.25f);
        float env = std::min(1.0f, t / attack) * std::max(0.0f, release) * std::exp(-t / (length * 0.9f));
        float v = std::sin(2 * PI * freq * t) + 0.3f * std::sin(4 * PI * freq * t) + 0.1f * std::sin(6 * PI * freq * t);
        // The buffer must not be empty, since its size is the divisor.
        out[(s0 + i) % out.size()] += v * env * gain;  // wraps so the loop joins seamlessly
    }
}

// Equal temperament: 12 semitones double the frequency, so Note(12) is 880 Hz and Note(-12) is 220
// Hz.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

std::vector<float> Click(float pitch, float length, float gain) {
    auto out = Silence(length);
    Noise noise;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / RATE;
        // The noise has its own 4 ms decay inside the overall envelope, so it colours just the
        // onset and leaves the sine to ring.
        out[i] = (0.6f * std::sin(2 * PI * pitch * t) + 0.4f * noise.Next() * Env(t, 0.0005f, 0.004f)) *
                 Env(t, 0.001f, length * 0.25f) * gain;
    }
    return out;
}

std::vector<float> Sweep(float from, float to, float length, float gain, float noiseMix) {
    auto out = Silence(length);
    Noise noise;
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / RATE;
        float f = from + (to - from) * (t / length);
        // Phase is accumulated sample by sample because the frequency changes; computing sin(2 *
        // PI * f * t) from the current f would move the pitch too far.
        phase += 2 * PI * f / RATE;
        out[i] = (std::sin(phase) * (1 - noiseMix) + noise.Next() * noiseMix) * Env(t, 0.003f, length * 0.3f) * gain;
    }
    return out;
}

std::vector<float> FilteredNoise(float length, float gain, float attack, float decay, float smoothFrom, float smoothTo,
                                 uint32_t seed) {
    auto out = Silence(length);
    Noise noise;
    noise.state = seed;
    float y = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / RATE;
        // A larger k lets more high frequencies through, so a rising k brightens the noise, as in
        // "whoosh", and a falling one dulls it, as in "explosion".
        float k = smoothFrom + (smoothTo - smoothFrom) * (t / length);  // one-pole low-pass coefficient
        y += k * (noise.Next() - y);
        out[i] = y * Env(t, attack, decay) * gain;
    }
    return out;
}

void Mix(std::vector<float>& into, const std::vector<float>& add, float start, float gain = 1) {
    size_t s0 = static_cast<size_t>(start * RATE);
    // Grows the target with silence when the added sound runs past its end, so nothing is cut off.
    if (into.size() < s0 + add.size()) into.resize(s0 + add.size(), 0.0f);
    for (size_t i = 0; i < add.size(); ++i) into[s0 + i] += add[i] * gain;
}

// Lays out four bars of four beats, one chord per bar, with each chord held an octave down under
// eight half-beat notes. At beat 0.5 the loop lasts 8 s; its last note starts at 7.75 s and rings
// for 0.6 s, so 0.35 s wraps round to the beginning.
std::vector<float> Music(const int chords[4][3], float beat, float gain) {
    const float bar = beat * 4;
    auto out = Silence(bar * 4);
    for (int c = 0; c < 4; ++c) {
        float t0 = bar * static_cast<float>(c);
        for (int k = 0; k < 3; ++k) AddTone(out, t0, Note(chords[c][k] - 12), bar, 0.06f, 0.3f);
        for (int b = 0; b < 8; ++b) {  // a gentle arpeggio over the pad
            // Cycles through the three chord notes, with the second half of the bar an octave
            // higher.
            int note = chords[c][b % 3] + (b >= 4 ? 12 : 0);
            AddTone(out, t0 + beat * 0.5f * static_cast<float>(b), Note(note), beat * 1.2f, 0.05f, 0.01f);
        }
    }
    for (float& s : out) s *= gain;
    return out;
}

}  // namespace

// Kept by hand alongside Make: a new sound needs both an entry here and a branch there.
const std::vector<std::string>& AudioSynth::Names() {
    static const std::vector<std::string> names = {
        "click", "pop", "chime", "whoosh", "win", "music", "music_home", "music_game", "screw_remove",
        "screw_insert", "ui_click", "popup_click", "reward", "spin", "clock", "warning", "explosion", "fire",
        "hammer"};
    return names;
}

std::vector<float> AudioSynth::Make(const std::string& name) {
    if (name == "click" || name == "ui_click") return Click(2200, 0.05f, 0.5f);
    if (name == "clock") return Click(1500, 0.06f, 0.45f);
    if (name == "pop" || name == "popup_click") return Sweep(380, 900, 0.09f, 0.55f, 0.05f);
    if (name == "screw_remove") {
        auto out = Sweep(300, 1300, 0.14f, 0.45f, 0.1f);
        Mix(out, Click(3000, 0.03f, 0.35f), 0);
        return out;
    }
    if (name == "screw_insert") {
        auto out = Sweep(1100, 260, 0.12f, 0.45f, 0.1f);
        Mix(out, Click(2600, 0.04f, 0.4f), 0.08f);
        return out;
    }
    if (name == "chime" || name == "reward") {
        auto out = Silence(1.0f);
        AddBell(out, 0, Note(15), 0.9f, 0.22f);   // C6
        AddBell(out, 0.08f, Note(19), 0.9f, 0.18f);  // E6
        return out;
    }
    if (name == "whoosh") return FilteredNoise(0.45f, 0.7f, 0.18f, 0.12f, 0.02f, 0.25f, 99);
    if (name == "win") {
        auto out = Silence(1.6f);
        const int notes[4] = {3, 7, 10, 15};  // C5 E5 G5 C6
        // The four notes enter 0.12 s apart, then the next line strikes them together at 0.55 s.
        // That chord ends at 1.55 s, inside the 1.6 s buffer.
        for (int i = 0; i < 4; ++i) AddBell(out, 0.12f * static_cast<float>(i), Note(notes[i]), 0.6f, 0.2f);
        for (int n : {3, 7, 10, 15}) AddBell(out, 0.55f, Note(n), 1.0f, 0.12f);
        return out;
    }
    if (name == "spin") {
        auto out = Silence(1.2f);
        for (int i = 0; i < 16; ++i) {
            // The gaps widen from about 0.04 s between the first two ticks to about 0.12 s between
            // the last two; the final tick starts at 0.9 s.
            float t = 1.2f * (1 - std::sqrt(1 - static_cast<float>(i) / 16.0f));  // ticks slowing down
            Mix(out, Click(1800, 0.03f, 0.35f), t);
        }
        return out;
    }
    if (name == "warning") {
        auto out = Silence(0.2f);
        for (size_t i = 0; i < out.size(); ++i) {
            float t = static_cast<float>(i) / RATE;
            // The 5 ms rise and 30 ms fall avoid clicks at the edges of the steady tone.
            out[i] = 0.3f * std::sin(2 * PI * 880 * t) * std::min(1.0f, t / 0.005f) * std::min(1.0f, (0.2f - t) / 0.03f);
        }
        return out;
    }
    if (name == "explosion") {
        auto out = FilteredNoise(1.0f, 1.2f, 0.005f, 0.25f, 0.3f, 0.02f, 7);
        Mix(out, Sweep(90, 40, 0.6f, 0.6f, 0), 0);
        return out;
    }
    if (name == "fire") {
        auto out = FilteredNoise(1.6f, 0.35f, 0.2f, 0.9f, 0.08f, 0.05f, 31);
        Noise crackle;
        crackle.state = 5;
        // Crackles come every 0.06 s, with pitches varying between about 1600 and 3400 Hz. The
        // last starts at 1.43 s, so the 1.6 s buffer does not grow.
        for (int i = 0; i < 24; ++i) Mix(out, Click(2500 + 900 * crackle.Next(), 0.02f, 0.2f), 0.05f + 0.06f * i);
        return out;
    }
    if (name == "hammer") {
        auto out = Sweep(160, 60, 0.25f, 0.7f, 0.3f);
        AddBell(out, 0.0f, 1250, 0.25f, 0.08f);
        return out;
    }
    if (name == "music" || name == "music_home") {
        // Semitones from A4, one row per bar; {0, 3, 7} is A, C, E.
        const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-2, 2, 5}};  // Am F C G
        return Music(chords, 0.5f, 1.0f);
    }
    if (name == "music_game") {
        // The same four chords starting from C, with a shorter beat that makes a 7.2 s loop.
        const int chords[4][3] = {{-9, -5, -2}, {-2, 2, 5}, {0, 3, 7}, {-4, 0, 3}};  // C G Am F
        return Music(chords, 0.45f, 0.9f);
    }
    return {};
}

}  // namespace engine
