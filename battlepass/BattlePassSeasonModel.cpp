/*
 * Lists the JSON fields of the season records and implements their deep copies. Copying goes top
 * down: a season copies its tiers and bank, a tier copies its two reward lists, and a reward
 * copies its three values.
 */
#include "battlepass/BattlePassSeasonModel.h"

#include "engine/json/JsonRecord.h"

JSON_RECORD_DEFINE(BonusItems, itemValue1, itemValue2, bonusItemTypes)
JSON_RECORD_DEFINE(BattlePassModel, id, requestValue, listFreeItem, listVipItem)
JSON_RECORD_DEFINE(BattlePassBankModel, requestVaue, maxValue)
JSON_RECORD_DEFINE(BattlePassSeasonModel, id, name, des, startDate, duartion, timeBreak, iapVipPack1,
                   listBattlePassModel, battlePassBankModel)
JSON_RECORD_DEFINE(BattlePassCellPrize, id, woods, total_woods, free, vip, Type_reward)
JSON_RECORD_DEFINE(BattlePassPrize, ListPassPrize)

BonusItems& BonusItems::CopyDataFromOther(const BonusItems& other) {
    // Returning the object itself lets the tier copy fill a temporary and push it in one
    // expression.
    itemValue1 = other.itemValue1;
    itemValue2 = other.itemValue2;
    bonusItemTypes = other.bonusItemTypes;
    return *this;
}

// The source must be another object: each list is emptied before the source's list is read, so
// copying a tier onto itself would lose its rewards.
void BattlePassModel::CopyFromOther(const BattlePassModel& other) {
    id = other.id;
    requestValue = other.requestValue;
    listFreeItem.clear();
    for (const BonusItems& item : other.listFreeItem) listFreeItem.push_back(BonusItems{}.CopyDataFromOther(item));
    listVipItem.clear();
    for (const BonusItems& item : other.listVipItem) listVipItem.push_back(BonusItems{}.CopyDataFromOther(item));
}

void BattlePassBankModel::CopyFromOther(const BattlePassBankModel& other) {
    requestVaue = other.requestVaue;
    maxValue = other.maxValue;
}

void BattlePassSeasonModel::CopyFromOther(const BattlePassSeasonModel& other) {
    id = other.id;
    iapVipPack1 = other.iapVipPack1;
    name = other.name;
    des = other.des;
    startDate = other.startDate;
    // Old tiers are dropped first, so the list ends with exactly the source's tiers in the
    // source's order.
    listBattlePassModel.clear();
    for (const BattlePassModel& tier : other.listBattlePassModel) {
        BattlePassModel copy;
        copy.CopyFromOther(tier);
        listBattlePassModel.push_back(std::move(copy));
    }
    battlePassBankModel.CopyFromOther(other.battlePassBankModel);
}
