#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "foundation/RewardTypes.h"
#include "foundation/VipInfo.h"

// An offer button that grants a fixed reward array, named by its VIP type; it grants no VIP days.
class PackIAP : public engine::Component {
public:
    std::vector<RewardUnit> purchaseRewards;
    VipType vipType = VipType::NONE;

    void OnPurchaseSuccess();
};
