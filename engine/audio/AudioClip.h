#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Mono samples in -1..1 at SAMPLE_RATE.
class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 44100;
    std::string name;
    std::vector<float> samples;
    float length() const { return static_cast<float>(samples.size()) / SAMPLE_RATE; }

    static std::shared_ptr<AudioClip> Create(const std::string& name, std::vector<float> samples);
    // A built-in or registered clip by name (AudioClips::Get).
    static std::shared_ptr<AudioClip> Get(const std::string& name);
};

// The game's sounds, synthesised on first use (there are no sound files): "click", "pop", "chime",
// "whoosh", "win", "music", "music_home", "music_game", "screw_remove", "screw_insert", "ui_click",
// "popup_click", "reward", "spin", "clock", "warning", "explosion", "fire", "hammer".
class AudioClips {
public:
    // Null (logged once) when the name is unknown.
    static std::shared_ptr<AudioClip> Get(const std::string& name);
    static std::vector<std::string> Names();
    static void Register(std::shared_ptr<AudioClip> clip);
};

}  // namespace engine
