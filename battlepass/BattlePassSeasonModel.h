#pragma once

#include <string>
#include <vector>

#include "engine/json/JsonRecordFwd.h"
#include "foundation/RewardTypes.h"

// Reward kinds declared beside the season records; the game's logic grants by RewardType.
enum class BonusItemType { SilverTicket = 0, GreenTicket = 1, Gold = 2, Skin = 3 };

// One reward amount of a tier.
struct BonusItems {
    int itemValue1 = 0;  // the amount granted
    int itemValue2 = 0;
    RewardType bonusItemTypes = RewardType::NONE;

    BonusItems& CopyDataFromOther(const BonusItems& other);
    bool operator==(const BonusItems&) const = default;
};
JSON_RECORD_DECLARE(BonusItems)

// One tier: the points that complete it and its free and master rewards (the first of each is shown and paid).
struct BattlePassModel {
    int id = 0;
    int requestValue = 0;
    std::vector<BonusItems> listFreeItem;
    std::vector<BonusItems> listVipItem;

    void CopyFromOther(const BattlePassModel& other);
    bool operator==(const BattlePassModel&) const = default;
};
JSON_RECORD_DECLARE(BattlePassModel)

// The bonus bank: every requestVaue season points put one golden screw in it, up to maxValue.
struct BattlePassBankModel {
    int requestVaue = 0;
    int maxValue = 0;

    void CopyFromOther(const BattlePassBankModel& other);
    bool operator==(const BattlePassBankModel&) const = default;
};
JSON_RECORD_DECLARE(BattlePassBankModel)

// One season definition. Every season of the calendar lasts duartion running days and timeBreak break
// days from startDate ("MM/dd/yyyy HH:mm:ss"); a season without a bank section has a bank of 0 and 0.
struct BattlePassSeasonModel {
    int id = 0;
    std::string name;
    std::string des;
    std::string startDate;
    float duartion = 0;
    float timeBreak = 0;
    int iapVipPack1 = 0;
    std::vector<BattlePassModel> listBattlePassModel;
    BattlePassBankModel battlePassBankModel;

    // Copies everything but duartion and timeBreak, which stay this season's own.
    void CopyFromOther(const BattlePassSeasonModel& other);
    bool operator==(const BattlePassSeasonModel&) const = default;
};
JSON_RECORD_DECLARE(BattlePassSeasonModel)

// The season the manager plays: the shipped one, or a remote season wrapped in a new instance.
struct BattlePassAssetData {
    BattlePassSeasonModel battlePassSeasonModel;
};

// One row of the authoring prize table.
struct BattlePassCellPrize {
    int id = 0;
    int woods = 0;
    int total_woods = 0;
    int free = 0;
    int vip = 0;
    RewardType Type_reward = RewardType::NONE;
};
JSON_RECORD_DECLARE(BattlePassCellPrize)

// The authoring prize table that CopyFromExcel turns into the shipped season's tiers.
struct BattlePassPrize {
    std::vector<BattlePassCellPrize> ListPassPrize;
};
JSON_RECORD_DECLARE(BattlePassPrize)
