/*
 * Holds the animations and skins a skeleton offers, and a registry that shares such data by name.
 * Lookups of animations always give something playable: an undefined name gets a one-second entry
 * whose motion is guessed from words in it. Registered data is replaced when another is registered
 * under the same name.
 */
#include "engine/render/SkeletonData.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<SkeletonData>>& Registry() {
    // Built on the first call, so it is ready even for code running during static initialisation.
    static std::map<std::string, std::shared_ptr<SkeletonData>> r;
    return r;
}

// The unit depends on the motion: degrees for Swing, a share of the sprite's scale for Pulse and
// Pop, a share of its axes for Bounce and Shake.
float DefaultAmount(SkeletonMotion motion) {
    switch (motion) {
        case SkeletonMotion::Bounce: return 0.25f;
        case SkeletonMotion::Swing: return 35;
        case SkeletonMotion::Shake: return 0.12f;
        case SkeletonMotion::Pop: return 0.15f;
        default: return 0.08f;
    }
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::Create(const std::string& name, std::shared_ptr<Sprite> sprite) {
    auto d = std::make_shared<SkeletonData>();
    d->name = name;
    d->sprite = std::move(sprite);
    return d;
}

SkeletonData& SkeletonData::AddAnimation(const std::string& animation, float duration, SkeletonMotion motion,
                                         float amount) {
    // A negative amount asks for the motion's default, while 0 is kept and gives no swing or
    // pulse. Adding the same name again overwrites it.
    animations[animation] = {animation, std::max(0.0f, duration), motion, amount < 0 ? DefaultAmount(motion) : amount};
    return *this;
}

SkeletonData& SkeletonData::AddSkin(const std::string& skin, std::shared_ptr<Sprite> skinSprite) {
    skins[skin] = std::move(skinSprite);
    return *this;
}

// The first matching group wins, so order matters: "Show_Win" is a Bounce because "win" is tested
// before "show". Matching is by substring, ignoring case.
SkeletonMotion SkeletonData::GuessMotion(const std::string& animation) {
    std::string n = animation;
    // Taken as unsigned char because tolower is undefined for negative values.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
    if (has("hammer") || has("hit") || has("swing")) return SkeletonMotion::Swing;
    if (has("spin") || has("rotate")) return SkeletonMotion::Rotate;
    if (has("win") || has("jump") || has("happy")) return SkeletonMotion::Bounce;
    if (has("appear") || has("show") || has("start") || has("open")) return SkeletonMotion::Pop;
    if (has("shake") || has("warn")) return SkeletonMotion::Shake;
    return SkeletonMotion::Pulse;
}

SkeletonAnimationInfo SkeletonData::FindAnimation(const std::string& animation) const {
    if (auto it = animations.find(animation); it != animations.end()) return it->second;
    static std::set<std::string> logged;
    // Warns once per data and animation name, and not at all when no animations are defined.
    if (!animations.empty() && logged.insert(name + "/" + animation).second)
        Log::Warning("Skeleton: '" + name + "' has no animation '" + animation + "'; using a stand-in");
    SkeletonMotion motion = GuessMotion(animation);
    return {animation, 1.0f, motion, DefaultAmount(motion)};
}

std::vector<std::string> SkeletonData::SkinNames() const {
    std::vector<std::string> names;
    for (auto& [skin, s] : skins) names.push_back(skin);
    return names;
}

void SkeletonData::Register(std::shared_ptr<SkeletonData> data) {
    // std::move is only a cast, so the name is still readable for the key before the pointer is
    // handed over.
    if (data) Registry()[data->name] = std::move(data);
}

std::shared_ptr<SkeletonData> SkeletonData::Get(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

// Data still held elsewhere through a shared_ptr stays alive.
void SkeletonData::ClearRegistry() { Registry().clear(); }

}  // namespace engine
