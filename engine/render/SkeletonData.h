#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite;

// How the stand-in for a skeletal animation moves its sprite.
enum class SkeletonMotion { Idle = 0, Pulse = 1, Bounce = 2, Rotate = 3, Swing = 4, Shake = 5, Pop = 6 };

struct SkeletonAnimationInfo {
    std::string name;
    float duration = 1;
    SkeletonMotion motion = SkeletonMotion::Pulse;
    float amount = 0.12f;  // scale for Pulse/Pop, units for Bounce/Shake, degrees for Swing
};

// The stand-in for a skeleton asset: named animations with durations and a sprite per skin.
class SkeletonData {
public:
    std::string name;
    std::shared_ptr<Sprite> sprite;  // the default skin's picture
    std::map<std::string, std::shared_ptr<Sprite>> skins;
    std::map<std::string, SkeletonAnimationInfo> animations;

    static std::shared_ptr<SkeletonData> Create(const std::string& name, std::shared_ptr<Sprite> sprite = nullptr);
    SkeletonData& AddAnimation(const std::string& animation, float duration, SkeletonMotion motion,
                               float amount = -1);
    SkeletonData& AddSkin(const std::string& skin, std::shared_ptr<Sprite> skinSprite);
    // The named animation; an unknown name gets a one-second motion guessed from the name (logged once).
    SkeletonAnimationInfo FindAnimation(const std::string& animation) const;
    bool HasAnimation(const std::string& animation) const { return animations.count(animation) > 0; }
    std::vector<std::string> SkinNames() const;

    // Assets by name, for data that names a skeleton.
    static void Register(std::shared_ptr<SkeletonData> data);
    static std::shared_ptr<SkeletonData> Get(const std::string& name);
    static void ClearRegistry();
    static SkeletonMotion GuessMotion(const std::string& animation);
};

}  // namespace engine
