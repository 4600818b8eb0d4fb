#pragma once

#include "foundation/GameUnit.h"
#include "foundation/SimplePool.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

class Hole;
class Flinker;

// A hole's own screw object: shown while the hole holds a screw, hidden while it is empty. Its root
// is `button` and lives under an unscaled holder at the origin, so local poses are world poses.
class Screw : public GameUnit {
public:
    static constexpr int ORDER_REST = 25;
    static constexpr int ORDER_LIFTED = 26;
    static constexpr float LIFT = 0.5f;
    static constexpr float PINS_DROP = -0.25f;
    static constexpr float MOVE_TIME = 0.3f;
    static constexpr float DROP_DELAY = 0.08f;

    engine::Ref<engine::Transform> button;
    engine::Ref<engine::Transform> imageScrewPins;
    engine::Ref<engine::Transform> imageScrew;
    engine::Vector3 positionButton;
    engine::Ref<Hole> hole;
    engine::Ref<Flinker> flinker;
    engine::Ref<engine::SpriteRenderer> spriteScrew;
    engine::Ref<engine::SpriteRenderer> spriteScrewPins;
    engine::Ref<engine::SpriteRenderer> spriteStroke1;
    engine::Ref<engine::SpriteRenderer> spriteStroke2;
    // The glow under a lifted screw, so the selection reads at a glance.
    engine::Ref<engine::GameObject> selectionGlow;

    void Awake() override;

    virtual void PullUp();
    virtual void PullDown();
    virtual bool CanPullUp();
    virtual bool HasIceScrew();

    void PullUpSlowly();
    void PullDownSlowly();
    void FlashingScrew();
    void StopFlashingScrew();
    void ChangeScrewType();
    void OnInit(Hole* owner);

    std::unique_ptr<engine::Component> Clone() const override;

protected:
    // Finds the parts of the screw object by name (a clone from the pool has fresh children).
    void FindParts();
};
