#pragma once

#include <string>
#include <vector>

// The board's physics layers (assets/settings.json "layers") and the collision matrix between them:
// plates touch only plates of their own layer, the bar, keys and bombs; every other board layer
// exists for queries only.
class BoardLayers {
public:
    static constexpr const char* SCREW = "Screw";
    static constexpr const char* HOLE = "Hole";
    static constexpr const char* LOCK = "Lock";
    static constexpr const char* SQUARE = "Square";
    static constexpr const char* KEY = "Key";
    static constexpr const char* ARENA_LOCK = "ArenaLock";
    static constexpr const char* IRON_HOLE = "IronHole";
    static constexpr const char* BOMB = "Bomb";
    static constexpr int IRON_LAYER_COUNT = 9;

    static std::vector<std::string> IronLayerNames();
    // Layer index of a name, or 0 (Default) when the name is unknown.
    static int Layer(const std::string& name);
    static void ApplyCollisionMatrix();
};
