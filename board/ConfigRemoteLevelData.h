#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonRecordFwd.h"

// For one 0-based level index: the built-in board position to use, or the remote board to load.
struct ConfigRemoteLevelModel {
    int levelRuntime = 0;
    int originConfigId = 0;
    bool forceRemote = false;
    std::string levelRemoteName;  // empty: the default remote name
    bool operator==(const ConfigRemoteLevelModel&) const = default;
};
JSON_RECORD_DECLARE(ConfigRemoteLevelModel)

// The index configuration of one step. Absent list: nothing to apply (the map stays as it is).
struct ConfigRemoteLevelData {
    std::optional<std::vector<ConfigRemoteLevelModel>> configRemoteLevels = std::vector<ConfigRemoteLevelModel>{};
    bool operator==(const ConfigRemoteLevelData&) const = default;
};
JSON_RECORD_DECLARE(ConfigRemoteLevelData)
