#pragma once

#include "battlepass/BattlePassSeasonModel.h"
#include "engine/core/Component.h"
#include "foundation/RewardTypes.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
class BonusItemUI;

// One tier of the pass popup: its number, its share of the track, a marker at the player's place and
// its free and master rewards, each claimed on the spot with a tap.
class BattlePassCellUI : public engine::Component {
public:
    static constexpr float HEIGHT = 200;

    engine::Ref<BonusItemUI> freeBonusItem;
    engine::Ref<BonusItemUI> vipBonusItem;
    engine::Ref<engine::Text> lblLevel;
    engine::Ref<engine::Image> imgProgress;
    engine::Ref<engine::GameObject> lineActive;
    BattlePassModel battlePassModel;
    // The claim checks as the last ReloadUI found them; a claim clears its own.
    bool canClaimFreeBonus = false;
    bool canClaimVipBonus = false;


    void SetBattlePassData(const ::BattlePassModel& model, bool isShow);
    void ShowAnimCell();
    void ReloadUI();
    void ClaimFreeBonusItem();
    void ClaimVipBonusItem();
    // The row's reward fly: tokens to the pass popup's counter, else the game or home screen's.
    void ClaimItemAnim(RewardType rewardType, int numb);

    // A row under parent (the list's content), faded out until its first SetBattlePassData.
    static BattlePassCellUI* Create(engine::Transform* parent);

private:
    void Claim(bool master);
};
