/*
 * Keeps one shared clip per name in a process-wide registry. A lookup tries the registry first and
 * otherwise synthesises the samples, limits their peak and stores the result, so later callers
 * share the same object. Registered clips enter the same map and therefore take precedence over a
 * synthesised sound of that name.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

#include "engine/audio/AudioSynth.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct ClipRegistry {
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    std::set<std::string> missingLogged;
};
ClipRegistry& R() {
    static ClipRegistry r;
    return r;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Get(const std::string& name) { return AudioClips::Get(name); }

std::shared_ptr<AudioClip> AudioClips::Get(const std::string& name) {
    auto& r = R();
    if (auto it = r.clips.find(name); it != r.clips.end()) return it->second;
    std::vector<float> samples = AudioSynth::Make(name);
    if (samples.empty()) {
        // insert reports true just the first time, which limits the warning to one per name.
        if (r.missingLogged.insert(name).second) Log::Warning("Audio: unknown clip '" + name + "'");
        return nullptr;
    }
    // Layered partials can overshoot; keep every clip's peak below clipping.
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    // Scales the whole clip evenly, so its shape is kept: a peak of 1.2 multiplies each sample by
    // 0.75. Quieter clips are left as they are.
    if (peak > 0.9f)
        for (float& v : samples) v *= 0.9f / peak;
    auto clip = AudioClip::Create(name, std::move(samples));
    r.clips[name] = clip;
    return clip;
}

std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> names = AudioSynth::Names();
    // A built-in clip that has been used is in both lists, hence the duplicate check.
    for (auto& [name, clip] : R().clips)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return names;
}

void AudioClips::Register(std::shared_ptr<AudioClip> clip) {
    // Replaces an earlier clip of the same name; holders of the old pointer keep the old clip
    // alive.
    if (clip) R().clips[clip->name] = std::move(clip);
}

}  // namespace engine
