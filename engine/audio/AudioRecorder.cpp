/*
 * Keeps a bounded in-memory log of started clips that can be listed, counted or cleared.
 */
#include "engine/audio/AudioRecorder.h"

namespace engine {
namespace {

constexpr size_t MAX_ENTRIES = 4096;

std::vector<AudioRecorder::Entry>& List() {
    static std::vector<AudioRecorder::Entry> entries;
    return entries;
}

}  // namespace

void AudioRecorder::Record(Entry entry) {
    auto& l = List();
    // At 4096 entries the oldest 2048 are dropped at once, so erasing from the front stays rare.
    // Counts and names then cover just the entries that remain.
    if (l.size() >= MAX_ENTRIES) l.erase(l.begin(), l.begin() + static_cast<long>(MAX_ENTRIES / 2));
    l.push_back(std::move(entry));
}

// A live reference: a later Record or Clear changes the list and can invalidate iterators into it.
const std::vector<AudioRecorder::Entry>& AudioRecorder::Entries() { return List(); }

std::vector<std::string> AudioRecorder::Names() {
    std::vector<std::string> names;
    for (const Entry& e : List()) names.push_back(e.clip);
    return names;
}

int AudioRecorder::CountHeard(const std::string& clip) {
    int n = 0;
    for (const Entry& e : List())
        if (e.clip == clip && e.volume > 0) ++n;
    return n;
}

void AudioRecorder::Clear() { List().clear(); }

}  // namespace engine
