#pragma once

#include <vector>

#include "engine/json/JsonRecordFwd.h"
#include "foundation/EnumNames.h"
#include "foundation/JsonText.h"
#include "foundation/RewardTypes.h"

enum class VipType { NONE = 0, VIP7 = 1, VIP30 = 2, VIP3 = 3 };

template <>
struct EnumNames<VipType> {
    static constexpr std::array<EnumEntry<VipType>, 4> values{
        {{VipType::NONE, "NONE"}, {VipType::VIP7, "VIP7"}, {VipType::VIP30, "VIP30"}, {VipType::VIP3, "VIP3"}}};
};

// One VIP pass row of the save record; its day numbers count whole days since 1970-01-01.
struct VipInfo {
    VipType viptype = VipType::NONE;
    int timeLong = 0;   // days the pass lasts
    int timeSub = 0;    // day it was taken; 0 = never
    int timeEnd = 0;    // day it ends
    int remainDay = 0;
    int dayClaimed = 0;
    std::vector<RewardUnit> reward;

    VipInfo() = default;
    VipInfo(VipType type, int lengthDays, std::vector<RewardUnit> dailyReward)
        : viptype(type), timeLong(lengthDays), reward(std::move(dailyReward)) {}
    bool operator==(const VipInfo&) const = default;
};
JSON_TEXT_RECORD_DECLARE(VipInfo)
