/*
 * Supplies the icon for each reward type, from the data file when it loads and from a built-in
 * table otherwise.
 */
#include "foundation/RewardsSpriteDataScriptable.h"

#include "foundation/DataFiles.h"

JSON_RECORD_DEFINE(RewardTypeInfo, type, rwSpr)
JSON_RECORD_DEFINE(RewardsSpriteDataScriptable, rewardTypeInfos)

RewardsSpriteDataScriptable RewardsSpriteDataScriptable::BuiltIn() {
    RewardsSpriteDataScriptable table;
    // Both ticket kinds share one sprite, and NONE has no entry.
    table.rewardTypeInfos = {{RewardType::TICKET, "icon/ticket"},
                             {RewardType::SILVER_TICKET, "icon/ticket"},
                             {RewardType::TIME, "icon/clock"},
                             {RewardType::GOLDEN_SCREW, "screw"},
                             {RewardType::GEM, "icon/diamond"}};
    return table;
}

RewardsSpriteDataScriptable RewardsSpriteDataScriptable::Load() {
    RewardsSpriteDataScriptable table;
    // A failed load drops the whole table, so file entries and built-in ones are never mixed.
    if (!DataFiles::Load(FILE, table)) return BuiltIn();
    return table;
}
