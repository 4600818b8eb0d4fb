#pragma once

#include <vector>

#include "battlepass/BattlePassSeasonModel.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Routine;
class Transform;
}  // namespace engine
class BonusItemUI;

// The end-of-season claim: everything reached but not claimed in the ended season, summed per currency
// in a free column and a master column (the unpaid bonus bank included). It pays the free column, and
// the master one with the master pass; closing pays what is still due, then starts the new season.
class PopupClaimBattlePass : public engine::Component {
public:
    std::vector<engine::Ref<BonusItemUI>> freeItemClaim;
    std::vector<engine::Ref<BonusItemUI>> vipItemClaim;
    engine::Ref<engine::GameObject> btnClaim;
    engine::Ref<engine::GameObject> btnClaimVip;
    engine::Ref<engine::GameObject> btnClose;
    std::vector<BonusItems> listFreeBonusItem;
    std::vector<BonusItems> listVipBonusItem;
    std::vector<BattlePassModel> listFreeBattlePassModel;
    std::vector<BattlePassModel> listVipBattlePassModel;
    bool isReloadUI = false;
    // A payment routine is running (either column); closing is refused meanwhile.
    bool isClaimItem = false;

    void Start() override;
    void Update() override;

    engine::Routine IEShowListItem();
    void ClaimAction();
    engine::Routine ClaimFreePass();
    engine::Routine ClaimVipPass();
    void ClaimItemAnim(RewardType rewardType, int numb);
    // The master pass bought from the panel (granted and saved already): both columns are paid.
    void BuyVipPassComplete();
    // The panel's master-pass button: the master pass through the store.
    void PurchaseMasterPass();
    void CheckEndPass();
    engine::Routine IEStartNewSeason(float delay);

    // The panel, hidden, as a full-screen layer under parent.
    static PopupClaimBattlePass* Build(engine::Transform* parent);
    // The unclaimed rewards of the tiers below passID on one track, summed per currency (golden screws,
    // silver tickets, tickets; sums of 0 left out), with the tiers they come from; `bank` screws are
    // added to the golden screws.
    static std::vector<BonusItems> SumColumn(const std::vector<BattlePassModel>& tiers, int passID,
                                             const std::vector<int>& claimed, bool master, int bank,
                                             std::vector<BattlePassModel>& paidTiers);

private:
    engine::Routine Pay(bool master);
    void StartPay(bool master);
    void ShowColumn(bool master);

    int runningClaims_ = 0;
    bool payingFree_ = false;
    bool payingVip_ = false;
    bool closing_ = false;
};
