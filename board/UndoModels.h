#pragma once

#include <vector>

#include "board/Screw_Hole.h"
#include "engine/core/Math.h"

// The undo snapshots; each carries the undo move count (index) at which it was taken.
struct HoleUndoModel {
    int index = 0;
    bool hasScrew = false;
    bool hasLock = false;
};

struct IronUndoModel {
    int index = 0;
    engine::Vector3 position;  // world position (a plate may change parent between snapshot and undo)
    engine::Quaternion rotation;  // world rotation
    std::vector<Screw_Hole> screws_holes;
    bool isTrigger = false;
    engine::Vector3 velocity;
    float angularVelocity = 0;
};

// Declared for screws and keys; no piece takes them, since screws and keys are not restored by undo.
struct ScrewUndoModel {
    int index = 0;
    engine::Vector3 position;
    bool active = false;
};

struct UndoKeyModel {
    int index = 0;
    bool isUnlock = false;
};

// Kind and state of a bomb.
enum class BoomType { Timer = 0, Move = 1 };
enum class BoomStatus { Loading = 0, Ready = 1, Explosion = 2, Dow = 3 };

// One snapshot of a bomb.
struct ItemBoomUndo {
    int index = 0;
    engine::Vector3 position;
    engine::Quaternion rotation;
    int CurrentTime = 0;
    int CurrentMove = 0;
    BoomStatus boomStatus = BoomStatus::Loading;
};
