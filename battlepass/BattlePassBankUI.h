#pragma once

#include "engine/core/Component.h"
#include "foundation/RewardTypes.h"

namespace engine {
class GameObject;
class Image;
class Routine;
class Text;
class Transform;
}  // namespace engine

// The bonus-bank cell at the end of the tier list: the golden screws the season's points have put in
// the bank, claimable once a season by the master pass's owner.
class BattlePassBankUI : public engine::Component {
public:
    static constexpr float HEIGHT = 300;

    engine::Ref<engine::Text> lblGold;
    engine::Ref<engine::Text> lblProgress;
    engine::Ref<engine::Image> imgProgress;
    engine::Ref<engine::GameObject> canClaimOBj;
    engine::Ref<engine::GameObject> hasClaimOBj;
    // Screws in the bank and whether a tap claims, as the last reload found them.
    int numbGold = 0;
    bool canClaim = false;

    void ReloadData();
    engine::Routine IELoadData();
    void ClaimBonusBank();
    // The bank's reward fly: to the game or home screen's counter, never the popup's.
    void ClaimItemAnim(RewardType rewardType, int numb);

    static BattlePassBankUI* Create(engine::Transform* parent);
};
