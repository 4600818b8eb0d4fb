#pragma once

#include <vector>

#include "foundation/RewardTypes.h"
#include "foundation/VipInfo.h"
#include "screens/home/HomeLeastPopup.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The VIP trigger offer: one panel per pass length, each a pass with a currency pack.
class PopupTriggerPack : public HomeLeastPopup {
public:
    engine::Ref<engine::GameObject> popGo3;
    engine::Ref<engine::GameObject> popGo7;
    engine::Ref<engine::GameObject> popGo30;
    std::vector<RewardUnit> purchaseRewards3;
    std::vector<RewardUnit> purchaseRewards7;
    std::vector<RewardUnit> purchaseRewards30;

    void OnEnable() override;
    void Setup3();
    void Setup7();
    void Setup30();
    void Buy(VipType type);
    void OnPurchaseSuccess3();
    void OnPurchaseSuccess7();
    void OnPurchaseSuccess30();
    void CloseBtn();
    void Close() override { CloseBtn(); }

    // The store's product of a panel, and the grant's data steps (also the grant of an earlier run's
    // purchase): the pack's currencies, the pass and the flag that opens the shop at its card.
    static std::string ProductOf(VipType type);
    static void Grant(VipType type, const std::vector<RewardUnit>& rewards);
    static PopupTriggerPack* Create(engine::Transform* parent);

private:
    void ShowOnly(engine::GameObject* panelToShow);
    void OnPurchaseSuccess(VipType type);
};
