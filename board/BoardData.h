#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

// The contents of one board file (assets/levels/*.json), as the loader read it. World units; the board
// spans about x in [-10, 10]. Plates author no holes: set-up derives pins from the holes with screws.
struct BoardHoleData {
    int id = 0;
    engine::Vector2 position;
    bool hasScrew = false;
    bool hasLock = false;
    bool hasAdsHole = false;
    bool hasIce = false;
};

struct BoardIronData {
    int id = 0;
    engine::Vector2 position;
    float rotation = 0;  // degrees, counter-clockwise
    engine::Vector2 scale = engine::Vector2(1, 1);
    int layer = 0;                  // drawing layer (stacking order)
    std::string physicsLayer = "Iron1";
    std::vector<engine::Vector2> outline;  // local units, either winding, concave allowed
    bool hasIce = false;
    engine::Color color = engine::Color(0.91f, 0.63f, 0.35f, 1);
};

struct BoardKeyData {
    int id = 0;
    engine::Vector2 position;
    int hole = 0;  // id of the locked hole it opens
};

struct BoardSquareData {
    engine::Vector2 position;
    std::vector<engine::Vector2> outline;  // local units
    std::string holeMark = "hole";         // sprite drawn on the base plate under every hole
};

struct BoardBarData {
    engine::Vector2 position = engine::Vector2(0, -16);
    float height = 1;
};

struct BoardData {
    std::string name;  // file name without folder, for messages
    int numberIron = 0;
    BoardSquareData square;
    BoardBarData bar;
    std::vector<BoardHoleData> holes;
    std::vector<BoardIronData> irons;
    std::vector<BoardKeyData> keys;
    // Obstacles of later boards, kept as their JSON text until their pieces exist.
    std::string bombsJson = "[]";
    std::string iceAreasJson = "[]";
    std::string arenaLocksJson = "[]";
    std::string tutorialJson;

    const BoardHoleData* FindHole(int id) const;
    const BoardIronData* FindIron(int id) const;
};
