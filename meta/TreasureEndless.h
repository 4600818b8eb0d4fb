#pragma once

#include "engine/core/Component.h"
#include "foundation/EndlessTreasureDataScriptable.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

// One card of the endless-treasure chain, in slot `id` (0 is the front, the only one claimable).
class TreasureEndless : public engine::Component {
public:
    int id = 0;
    TreasureData data;
    int treasureIndex = 0;  // its place in the treasure list
    engine::Ref<engine::Transform> transRewardContainer;
    engine::Ref<engine::Button> buttonClaim;
    engine::Ref<engine::Button> buttonOffer;
    engine::Ref<engine::GameObject> imgLock;
    engine::Ref<engine::GameObject> imgCheck;

    // A card built at a slot of the popup's cards.
    static TreasureEndless* Create(engine::Transform* parent, int slot);

    void Init(const TreasureData& _data);
    void LockButton();
    void UnlockButton();
    void HideButton(float _f);
    void Buy();
    void ClaimReward();
    void HideTreasure();
    void OnATreasureClaimed(int _id);
    void ActiveMove();
    void OnDestroy() override;

private:
    int listener_ = -1;
    bool claimed_ = false;
};
