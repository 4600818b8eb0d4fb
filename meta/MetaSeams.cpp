/*
 * Connects the shop layer to the rest of the game at start. It plugs in the factory through which
 * screens create the ticket shop and the skip-ads offer, then registers a grant for each product
 * id with IAPManager. Those grants call static functions, so they need no popup, and they read
 * offer amounts when they run, not when they are registered.
 */
#include "meta/MetaSeams.h"

#include "foundation/DataHelper.h"
#include "foundation/GameConfig.h"
#include "foundation/Seam.h"
#include "meta/AdsPackItem.h"
#include "meta/IAPManager.h"
#include "meta/ItemOffer.h"
#include "meta/LimitedItemOffer.h"
#include "meta/OfferData.h"
#include "meta/PopupEndlessTreasure.h"
#include "meta/PopupShopTicket.h"
#include "meta/PopupSkipAds.h"
#include "meta/PopupSpin.h"
#include "meta/PopupStarterPack.h"
#include "meta/PopupTriggerPack.h"
#include "meta/VipPack.h"
#include "screens/common/IScreenPopups.h"

namespace {

struct ScreenPopups : IScreenPopups {
    PopupShopTicketBase* CreatePopupShopTicket(engine::Transform* parent) override {
        // The purchase manager is made sure of before the shop that sells through it is built.
        IAPManager::Ensure();
        return PopupShopTicket::Create(parent);
    }
    engine::Component* CreatePopupSkipAds(engine::Transform* parent) override { return PopupSkipAds::Create(parent); }
};

// The grant of each product when no popup asked for it: a purchase paid in an earlier run whose grant
// was not saved, or a restored one.
void RegisterFallbackGrants() {
    // Each length of pass is sold as two products, the plain pass and the trigger pack, so both
    // ids are registered. The type is captured by value because the loop variable is gone when the
    // grant runs.
    for (VipType type : {VipType::VIP3, VipType::VIP7, VipType::VIP30}) {
        IAPManager::RegisterFallback(VipPack::ProductOf(type), [type] { VipPack::GrantPass(type); });
        IAPManager::RegisterFallback(PopupTriggerPack::ProductOf(type), [type] {
            const OfferData& data = OfferData::Get();
            PopupTriggerPack::Grant(type, type == VipType::VIP3   ? data.purchaseRewards3
                                          : type == VipType::VIP7 ? data.purchaseRewards7
                                                                  : data.purchaseRewards30);
        });
    }
    const OfferData& data = OfferData::Get();
    for (const std::string& id : data.shopPacks)
        IAPManager::RegisterFallback(id, [id] {
            // The pack is looked up at grant time; an id missing from the catalogue grants
            // nothing.
            if (DataHelper* helper = DataHelper::Get())
                if (const IAPPack* pack = helper->GetIapDataByID(id)) ItemOffer::Grant(*pack);
        });
    for (size_t i = 0; i < data.limitedPacks.size(); ++i) {
        const std::string id = data.limitedPacks[i];
        // The position in the list decides the type: index 0 is TYPE_1 and index 2 is TYPE_3.
        // Reordering the ids would mark a different offer as taken.
        const auto type = static_cast<LimitedOfferType>(i);
        IAPManager::RegisterFallback(id, [id, type] {
            if (DataHelper* helper = DataHelper::Get())
                if (const IAPPack* pack = helper->GetIapDataByID(id)) LimitedItemOffer::Grant(type, *pack);
        });
    }
    IAPManager::RegisterFallback("starter_pack", [] {
        const OfferData& offers = OfferData::Get();
        PopupStarterPack::Grant(offers.starterSkinId, offers.starterTicketQuantity, offers.starterSilverTicketQuantity);
    });
    IAPManager::RegisterFallback("remove_ads", [] { AdsPackItem::GrantPlain(); });
    IAPManager::RegisterFallback("remove_ads_pack", [] { AdsPackItem::GrantPack(); });
    IAPManager::RegisterFallback("skip_ads", [] {
        const OfferData& offers = OfferData::Get();
        PopupSkipAds::Grant(offers.skipAdsTicketQuantity, offers.skipAdsSilverTicketQuantity);
        // Follows the grant so that the config checks the skip-ads time after it.
        if (GameConfig* config = GameConfig::Get()) config->CheckRemainSkipAdsTime();
    });
    IAPManager::RegisterFallback("spin_offer", [] { PopupSpin::GrantOffer(); });
    for (const char* id : {"treasure_offer_1", "treasure_offer_2"})
        IAPManager::RegisterFallback(id, [id = std::string(id)] { PopupEndlessTreasure::GrantOffer(id); });
}

}  // namespace

void PlugMetaSeams() {
    // Static because the seam is given its address and uses it after this function has returned.
    static ScreenPopups popups;
    Seam<IScreenPopups>::Plug(&popups);
    RegisterFallbackGrants();
}
