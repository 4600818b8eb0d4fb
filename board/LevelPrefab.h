#pragma once

#include <memory>
#include <string>

#include "board/BoardData.h"
#include "engine/core/GameObject.h"

// A board asset: the board file's contents and the prefab that builds its objects (the root carries
// Level). Shared by the catalogue; instantiating it builds a fresh board.
struct LevelPrefab {
    std::string name;
    BoardData data;
    engine::Prefab prefab;

    static std::shared_ptr<const LevelPrefab> Make(BoardData data);
};

using LevelAsset = std::shared_ptr<const LevelPrefab>;
