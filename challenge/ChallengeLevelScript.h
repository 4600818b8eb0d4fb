#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

// The challenge boards, one per calendar level number (assets/challenge/challenges.json lists their
// template files in order). A board that is missing or cannot be played keeps its place as an empty
// template, so the numbers of the others stay theirs.
class ChallengeLevelScript {
public:
    static constexpr const char* FILE = "challenge/challenges.json";
    static constexpr int BOARD_COUNT = 42;

    std::vector<engine::Prefab> allChallengeLevels;

    // The shipped boards; every refused file or entry is logged.
    static ChallengeLevelScript Load();
    // A board's template from its file under assets/challenge; an empty template (logged) when refused.
    static engine::Prefab LoadBoard(const std::string& fileName);
    // A board's template from its text; an empty template (logged) when it cannot be read or played.
    static engine::Prefab ParseBoard(const std::string& text, const std::string& source);

    // The template at that index, or an empty one when the index is outside the list.
    const engine::Prefab& At(int index) const;
    // The index itself when it names a playable board; otherwise, logged, the first playable board
    // (-1 when there is none).
    int PlayableIndex(int index) const;
};
