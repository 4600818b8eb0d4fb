#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Material;
class SpriteRenderer;
class Transform;
}  // namespace engine

class AdsHole;
class HoleInIron;
class Hole;
class Iron;
class Key;
class Lock;
class Screw;

// The root of a board: its pieces, the set-up that brings them to life, and the highlight helpers.
class Level : public engine::Component {
public:
    static inline engine::Ref<Level> Instance;

    std::vector<engine::Ref<Hole>> holes;
    std::vector<engine::Ref<Iron>> irons;
    std::vector<engine::Ref<Key>> keys;
    std::vector<engine::Ref<Lock>> locks;
    std::vector<engine::Ref<Screw>> screws;
    std::vector<engine::Ref<AdsHole>> adsHoles;
    std::vector<engine::Ref<AdsHole>> allAdsHoles;
    std::vector<engine::Ref<Iron>> listIronBurn;
    engine::Ref<engine::Transform> square;
    engine::Ref<engine::SpriteRenderer> squareRend;
    engine::Ref<HoleInIron> holeInIron;
    int numberIron = 0;
    std::shared_ptr<engine::Material> currentBackMaterial;
    int numEventBracket = 0;
    std::string boardName;  // the board file it was built from

    void Awake() override;
    void OnDestroy() override;
    void OnInit();
    void ChangeBaseplateType();
    void ChangeScrewType();
    void SetupEventBracket();
    void FlashingScrew(Screw* screw);
    void FlashingAllScrew();
    void StopFlashingAllScrew();
    void FlashingSquare();
    void StopFlashingSquare();
    static engine::Color HexToColor(const std::string& hex);
    static int CreateLayerMask(const std::vector<std::string>& layerNames);
    bool CheckDefeatCondition();
    void AddHole();
    void AddIron();
    void AddHoleInsqua();

    // The legality test of a move into the free hole at position: no plate covers it, or every covering
    // plate has a hole of its own there.
    static bool CanMoveInto(engine::Vector2 position);

    // The in-level boosters. The hammer flies in and blasts the loose plates; the starting bomb burns
    // one of the plates GetBurningIron picks (the top layer, then uncovered plates below, up to five).
    static constexpr int BURN_CANDIDATES = 5;
    static constexpr float BURN_DELAY = 0.5f;
    static constexpr float BURN_TIME = 2;
    void UserBoosterHammer();
    // Returns the plate set burning, or null when the starting bomb was not bought or nothing burns.
    Iron* CheckHammer(engine::GameObject* fireWoods);
    void GetBurningIron();
    static std::string LayerColorHex(const std::string& physicsLayer);
    static std::vector<std::string> CoveringLayers(const std::string& physicsLayer);

private:
    void PinPlatesAt(Hole& hole);
    engine::Routine IEBurn(engine::Ref<Iron> iron, engine::Ref<engine::GameObject> fire);
};
