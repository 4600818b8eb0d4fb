#pragma once

#include <string>
#include <vector>

#include "engine/json/JsonRecordFwd.h"
#include "foundation/RewardTypes.h"

// One card of the daily reward: its currencies and, in the first cycle, a screw skin or background
// (0 for none).
struct DailyCardData {
    int ticketQuantity = 0;
    int silverTicketQuantity = 0;
    int goldenScrewQuantity = 0;
    int screwID = 0;
    int backgroundID = 0;
    bool operator==(const DailyCardData&) const = default;
};
JSON_RECORD_DECLARE(DailyCardData)

// One screw-skin card of the skin shop: the level index that makes it unlockable (0 or less: never by
// level) and the term its target popup shows.
struct SkinCardData {
    int screwID = 0;
    int screwLevelTarget = 0;
    std::string targetText;
    bool operator==(const SkinCardData&) const = default;
};
JSON_RECORD_DECLARE(SkinCardData)

// What the offers' popups and cards are set with (assets/data/offers.json): the catalogue ids of the
// shop's and the limited offer's packs, the starter, skip-ads and trigger packs, the daily cards, the
// two wheels' prizes and the skin shop's screw-skin cards. Prices belong to the store's product table.
struct OfferData {
    std::vector<std::string> shopPacks;
    std::vector<std::string> limitedPacks;
    int starterSkinId = 0;
    int starterTicketQuantity = 0;
    int starterSilverTicketQuantity = 0;
    int skipAdsTicketQuantity = 0;
    int skipAdsSilverTicketQuantity = 0;
    std::vector<RewardUnit> purchaseRewards3;
    std::vector<RewardUnit> purchaseRewards7;
    std::vector<RewardUnit> purchaseRewards30;
    std::vector<DailyCardData> dailyCards;
    std::vector<RewardUnit> freeWheel;   // six sectors; sector 2 is the cosmetic one
    std::vector<RewardUnit> offerWheel;  // six sectors
    std::vector<SkinCardData> skinCards;

    static constexpr const char* FILE = "data/offers.json";
    static constexpr int DAILY_CARDS = 7;
    static constexpr int SECTORS = 6;
    // The shipped data, read once; a missing file or a table of the wrong size is logged and the
    // built-in values take its place.
    static const OfferData& Get();
    static OfferData BuiltIn();
    static OfferData Load();
};
JSON_RECORD_DECLARE(OfferData)
