#pragma once

#include <vector>

#include "engine/json/JsonRecordFwd.h"

// The step-2 time limit of one level; the list is used by position, `level` is not consulted.
struct Level_PlayTime {
    int level = 0;
    int timePlay = 0;  // seconds
    bool operator==(const Level_PlayTime&) const = default;
};
JSON_RECORD_DECLARE(Level_PlayTime)

// The remote value "Playtime_Stage2".
struct Level_PlayTime_Class {
    std::vector<Level_PlayTime> playTime;
};
JSON_RECORD_DECLARE(Level_PlayTime_Class)

// The remote value "exchange": silver tickets (tickets) received per exchange and golden screws paid.
struct Exchange_Config {
    int silver_exchange = 0;
    int silver_exchange_gold = 0;
    int ticket_exchange = 0;
    int ticket_exchange_gold = 0;
    bool operator==(const Exchange_Config&) const = default;
};
JSON_RECORD_DECLARE(Exchange_Config)

// Maps a level to a board index (development jumps).
struct LevelPair {
    int levelID = 0;
    int indexLevelID = 0;
    bool operator==(const LevelPair&) const = default;
};
JSON_RECORD_DECLARE(LevelPair)
