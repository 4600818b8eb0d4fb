#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "foundation/SingletonComponent.h"

namespace engine {
class Collider2D;
class GameObject;
class ParticleSystem;
}  // namespace engine

class Hole;
class Screw;

// Turns taps into moves: a first tap lifts a screw, a second tap moves it into a free legal hole,
// takes over a hole holding a pliable screw, or drops it back.
class GamePlay : public SingletonComponent<GamePlay> {
public:
    bool isClick = false;
    engine::Ref<Screw> currentScrew;
    bool isDeleteScrew = false;
    engine::Ref<Screw> screwDelete;
    bool blockPlay = false;
    bool isFirstChange = false;
    engine::Ref<Hole> currentAdsHole;
    bool isAllowRangeCheck = true;
    float radiusHole = 0.2f;
    std::vector<engine::Collider2D*> allOverlappingColliders = std::vector<engine::Collider2D*>(1, nullptr);
    engine::Ref<engine::ParticleSystem> vfx;
    bool isDrillHole = false;
    bool isComfirm = false;
    engine::Ref<engine::GameObject> holeDrill;
    engine::Ref<engine::GameObject> holeSquareDrill;

    int screwLayerMask = 0;
    int holeLayerMask = 0;
    int lockLayerMask = 0;
    int ironLayerMask = 0;
    int ironHoleLayerMask = 0;
    int ArenaLockLayerMask = 0;
    int squareLayer = 0;
    int keyLayerMask = 0;

    // The masks from the board's layer names (the scene values).
    void SetDefaultMasks();

    void Awake() override;
    void Start() override;
    void Update() override;

    void ChangeScrew(Hole* hole);
    void ResetScrew();
    void WatchAdsHole();
    void RemoveScrewFromIron();
    void RemoveScrewFromIron(Screw* screw);
    void DeleteScrew(Screw* screw);
    void ResetScrewDelete();
    void BlockPlay() { blockPlay = true; }
    void UnblockPlay() { blockPlay = false; }
    void DrillHole(engine::Vector2 position);
    void RemoveDrillHole(engine::Vector2 position);
    void ComfirmDrillHole();
    void ResetHoleDrill();

    // One tap at a world point, as the per-frame handling runs it for a pointer press.
    void HandleTap(engine::Vector2 point);

private:
    engine::Vector2 TapPoint() const;
    void PlayVfx(engine::Vector2 point);
    void FirstTap(engine::Vector2 point);
    void SecondTap(engine::Vector2 point);
    void DeleteScrewTap(engine::Vector2 point);
    void DrillTap(engine::Vector2 point);
    void OpenExtraHoleOffer(Hole* hole);
    engine::Collider2D* Query(engine::Vector2 point, int mask) const;
};
