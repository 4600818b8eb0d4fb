#pragma once

#include <string>
#include <vector>

namespace engine {

// Every clip started, in order, so tests can check what a player would have heard.
class AudioRecorder {
public:
    struct Entry {
        std::string clip;
        float volume = 1;  // the voice's volume after mute and the music/sound switches
        bool loop = false;
        bool music = false;
        double time = 0;   // Time::unscaledTime when it started
    };
    static void Record(Entry entry);
    static const std::vector<Entry>& Entries();
    static std::vector<std::string> Names();
    // Plays with a volume above zero (heard), by name.
    static int CountHeard(const std::string& clip);
    static void Clear();
};

}  // namespace engine
