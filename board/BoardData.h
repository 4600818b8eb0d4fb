#pragma once

#include <optional>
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

// A bomb (ItemBoomController). Timer bombs count seconds of play, move bombs the player's moves.
// JSON: {"x", "y", "bombType": 0 timer | 1 move, "active": true, "requestCollisonNumber": 3,
//        "maxTimeAlive": 60, "timeDeath": 60, "explosionForce": 40, "explosionRadius": 2,
//        "firstLocalPosition": [0, 3]}
struct BoardBombData {
    engine::Vector2 position;
    int bombType = 0;
    bool active = true;  // an inactive bomb is not placed
    int requestCollisonNumber = 3;
    float maxTimeAlive = 60;  // seconds or moves
    float timeDeath = 60;     // the blast frees and pushes only when above 0
    float explosionForce = 40;
    float explosionRadius = 2;
    engine::Vector2 firstLocalPositionBoom = engine::Vector2(0, 3);  // where the drop-in starts
};

// A polygon of ice over the board (ArenaIceController): a static obstacle for the plates.
// JSON: {"points": [[x, y], ...]} in world units, in outline order.
struct BoardIceAreaData {
    std::vector<engine::Vector2> points;
};

// A lock over an area of the board (ItemArenaLockContronler) that falls once NumberKey distinct plates
// have fallen through its trigger area. JSON: {"x", "y" (the padlock), "area": [[x, y], ...] (the
// guarded area, local to the padlock), "trigger": [x, y], "triggerSize": [w, h] (world units),
// "NumberKey": 3, "lockSprites": ["lock/3", ...] (padlock pictures, at least NumberKey)}
struct BoardArenaLockData {
    engine::Vector2 position;
    std::vector<engine::Vector2> area;
    engine::Vector2 trigger = engine::Vector2(0, -8);
    engine::Vector2 triggerSize = engine::Vector2(20, 1);
    int NumberKey = 3;
    std::vector<std::string> lockSprites;
};

// The in-level guidance a board carries. JSON: {"kind": "move" | "bomb", "holePutUp": hole id}; the
// move tutorial points at the first screw, the bomb tutorial at `holePutUp` (-1: the first screw).
struct BoardTutorialData {
    std::string kind = "move";
    int holePutUp = -1;
};

struct BoardData {
    std::string name;  // file name without folder, for messages
    int numberIron = 0;
    BoardSquareData square;
    BoardBarData bar;
    std::vector<BoardHoleData> holes;
    std::vector<BoardIronData> irons;
    std::vector<BoardKeyData> keys;
    std::vector<BoardBombData> bombs;
    std::vector<BoardIceAreaData> iceAreas;
    std::vector<BoardArenaLockData> arenaLocks;
    std::optional<BoardTutorialData> tutorial;

    const BoardHoleData* FindHole(int id) const;
    const BoardIronData* FindIron(int id) const;
};
