/*
 * Defines the kinds of reward, a pair of kind and amount that can be stored as JSON text, and a
 * table that gives each kind its text name.
 */
#pragma once

#include "engine/json/JsonRecordFwd.h"
#include "foundation/JsonText.h"
#include "foundation/EnumNames.h"

// The numbers are written out, so a new kind can be added without shifting the existing values.
enum class RewardType { NONE = 0, TICKET = 1, SILVER_TICKET = 2, TIME = 3, GOLDEN_SCREW = 4, GEM = 5 };

// One granted amount.
struct RewardUnit {
    RewardType rewardType = RewardType::NONE;
    int quantity = 0;

    RewardUnit() = default;
    RewardUnit(RewardType type, int amount) : rewardType(type), quantity(amount) {}
    bool operator==(const RewardUnit&) const = default;
};
JSON_TEXT_RECORD_DECLARE(RewardUnit)

template <>
struct EnumNames<RewardType> {
    // A new kind needs its own row here and a larger array size; a seventh row with the size left
    // at 6 does not compile.
    static constexpr std::array<EnumEntry<RewardType>, 6> values{{{RewardType::NONE, "NONE"},
                                                                   {RewardType::TICKET, "TICKET"},
                                                                   {RewardType::SILVER_TICKET, "SILVER_TICKET"},
                                                                   {RewardType::TIME, "TIME"},
                                                                   {RewardType::GOLDEN_SCREW, "GOLDEN_SCREW"},
                                                                   {RewardType::GEM, "GEM"}}};
};
