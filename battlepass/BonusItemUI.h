#pragma once

#include <string>

#include "battlepass/BattlePassSeasonModel.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

// One reward on screen: its currency icon and amount, and one of four looks: locked (master rewards
// without the master pass), claimable, claimed (the stamp wins over claimable) or plain.
class BonusItemUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> silverTicket;
    engine::Ref<engine::GameObject> blueTicket;
    engine::Ref<engine::GameObject> goldObj;
    engine::Ref<engine::Text> lblNumBonus;
    engine::Ref<engine::GameObject> canClaimObj;
    engine::Ref<engine::GameObject> hasClaimObj;  // carries a canvas group
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::Button> button;  // the tap that claims, wired by the owner
    BonusItems bonusItems;

    void SetBonusItem(const BonusItems& bonusItems, bool canClaim, bool hasClaim, bool isLock);
    // The claimed stamp: it lands from twice its size and settles at 1.5.
    void ClaimBonusItem();

    // A reward tile under parent; `master` gives it the master track's gold rim.
    static BonusItemUI* Create(engine::Transform* parent, const std::string& name, engine::Vector2 position,
                               bool master);
};
