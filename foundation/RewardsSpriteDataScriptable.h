#pragma once

#include <string>
#include <vector>

#include "engine/json/JsonRecordFwd.h"
#include "foundation/RewardTypes.h"

// The icon of one reward type; rwSpr is a sprite id.
struct RewardTypeInfo {
    RewardType type = RewardType::NONE;
    std::string rwSpr;
    bool operator==(const RewardTypeInfo&) const = default;
};
JSON_RECORD_DECLARE(RewardTypeInfo)

// Reward icons (assets/data/reward_sprites.json).
struct RewardsSpriteDataScriptable {
    std::vector<RewardTypeInfo> rewardTypeInfos;

    static constexpr const char* FILE = "data/reward_sprites.json";
    static RewardsSpriteDataScriptable Load();
    static RewardsSpriteDataScriptable BuiltIn();
};
JSON_RECORD_DECLARE(RewardsSpriteDataScriptable)
