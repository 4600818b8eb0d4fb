#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The templates of the pooled board pieces (screw, ice screw, lock, extra-hole badge) and the
// procedural pictures they use, made once per game scene under a hidden holder.
class BoardPieces {
public:
    static constexpr float SCREW_SCALE = 0.92f;

    // Registers the crack pictures of ice screws ("ice_crack_0" .. "ice_crack_2").
    static void RegisterSprites();
    static engine::GameObject* MakeScrewTemplate(engine::Transform* holder, bool ice);
    static engine::GameObject* MakeLockTemplate(engine::Transform* holder);
    static engine::GameObject* MakeAdsHoleTemplate(engine::Transform* holder);
};
