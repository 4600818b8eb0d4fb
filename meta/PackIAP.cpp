/*
 * Pays out the pack's rewards under its VIP type's name, then flags the save record as having a
 * purchase.
 */
#include "meta/PackIAP.h"

#include <string>

#include "foundation/DataManager.h"
#include "foundation/GameManager.h"

void PackIAP::OnPurchaseSuccess() {
    std::string placement = "NONE";
    // A type without an entry in the name table stays "NONE".
    for (const auto& [value, name] : EnumNames<VipType>::values)
        if (value == vipType) placement = std::string(name);
    if (GameManager* game = GameManager::Get()) game->AddReward(purchaseRewards, placement);
    if (DataManager::Data* data = DataManager::Record()) data->isPurchaseIAP = true;
}
