/*
 * Supplies the shop, daily card and wheel data, read from a data file with built-in values behind
 * it. Get loads once on first use and then returns the same constant object. Load starts from
 * BuiltIn, lets the file overwrite it and restores any fixed-length list that has the wrong
 * length.
 */
#include "meta/OfferData.h"

#include "foundation/DataFiles.h"
#include "foundation/EngineValueJson.h"

// These lists name the fields exchanged with JSON, so a new member has to be added here to be read
// from the file.
JSON_RECORD_DEFINE(DailyCardData, ticketQuantity, silverTicketQuantity, goldenScrewQuantity, screwID, backgroundID)
JSON_RECORD_DEFINE(SkinCardData, screwID, screwLevelTarget, targetText)
JSON_RECORD_DEFINE(OfferData, shopPacks, limitedPacks, starterSkinId, starterTicketQuantity,
                   starterSilverTicketQuantity, skipAdsTicketQuantity, skipAdsSilverTicketQuantity, purchaseRewards3,
                   purchaseRewards7, purchaseRewards30, dailyCards, freeWheel, offerWheel, skinCards)

OfferData OfferData::BuiltIn() {
    using R = RewardType;
    // The skinCards list is not filled here, so it keeps its default from the type.
    OfferData data;
    data.shopPacks = {"ticket_pack_s", "ticket_pack_m", "ticket_pack_l", "ticket_infinite",
                      "silver_pack_s", "silver_pack_l", "golden_pack_s", "golden_pack_l"};
    data.limitedPacks = {"limited_offer_1", "limited_offer_2", "limited_offer_3"};
    data.starterSkinId = 1;
    data.starterTicketQuantity = 20;
    data.starterSilverTicketQuantity = 5;
    data.skipAdsTicketQuantity = 3;
    data.skipAdsSilverTicketQuantity = 1;
    data.purchaseRewards3 = {{R::TICKET, 10}};
    data.purchaseRewards7 = {{R::TICKET, 20}, {R::SILVER_TICKET, 5}};
    data.purchaseRewards30 = {{R::TICKET, 60}, {R::SILVER_TICKET, 15}, {R::GOLDEN_SCREW, 300}};
    data.dailyCards = {{2, 0, 0, 0, 0}, {0, 1, 0, 0, 0},  {0, 0, 20, 0, 0}, {3, 0, 0, 2, 0},
                       {0, 2, 0, 0, 0}, {0, 0, 40, 0, 2}, {5, 2, 50, 0, 0}};
    // Six sectors; the third is a blank that wins nothing.
    data.freeWheel = {{R::SILVER_TICKET, 1}, {R::GOLDEN_SCREW, 15}, {R::NONE, 0},
                      {R::GOLDEN_SCREW, 5},  {R::TICKET, 1},        {R::GOLDEN_SCREW, 10}};
    data.offerWheel = {{R::SILVER_TICKET, 12}, {R::GOLDEN_SCREW, 400}, {R::GOLDEN_SCREW, 350},
                       {R::TICKET, 8},         {R::GOLDEN_SCREW, 500}, {R::GOLDEN_SCREW, 300}};
    return data;
}

OfferData OfferData::Load() {
    const OfferData builtIn = BuiltIn();
    OfferData data = builtIn;
    // Returns the untouched copy, since data may have been partly filled before the load failed.
    if (!DataFiles::Load(FILE, data)) return builtIn;
    auto check = [](auto& list, const auto& fallback, size_t size, const char* name) {
        // A wrong length replaces the whole list, not just the missing entries: with four limited
        // offers in the file, all four are dropped for the built-in three.
        if (list.size() == size) return;
        engine::Log::Error(std::string("Data Error: assets/") + FILE + " has " + std::to_string(list.size()) + " " +
                           name + " instead of " + std::to_string(size) + "; the built-in ones are used");
        list = fallback;
    };
    check(data.dailyCards, builtIn.dailyCards, DAILY_CARDS, "daily cards");
    check(data.freeWheel, builtIn.freeWheel, SECTORS, "free wheel sectors");
    check(data.offerWheel, builtIn.offerWheel, SECTORS, "offer wheel sectors");
    // Three, to match the values of LimitedOfferType, which are taken from positions in this list.
    check(data.limitedPacks, builtIn.limitedPacks, 3, "limited offers");
    return data;
}

const OfferData& OfferData::Get() {
    // Later changes to the file are not seen until the next run, and references to the data stay
    // valid meanwhile.
    static const OfferData data = Load();
    return data;
}
