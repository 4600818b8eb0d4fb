#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardData.h"
#include "engine/core/Math.h"

class Hole;
class Iron;
class Level;

// A headless engine with the game scene registered; boards are built in code and loaded into it.
class BoardFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A plate shaped as a bar with round ends between two world points.
    static BoardIronData Bar(int id, engine::Vector2 a, engine::Vector2 b, int layer, const std::string& physics = "");
    static BoardData MakeBoard(std::vector<BoardHoleData> holes, std::vector<BoardIronData> irons);
    static BoardHoleData HoleAt(int id, engine::Vector2 p, bool screw, bool ice = false);

    // Loads the board into a fresh game scene and runs a couple of frames.
    Level* Load(const BoardData& board);
    void Frames(int n);
    void Tap(int holeId);
    void TapAt(engine::Vector2 world);
    Hole* FindHole(int id) const;
    Iron* FindIron(int id) const;
    // Moves the screw of one hole into another (two taps) and lets the board react.
    void Move(int from, int to, int frames = 30);

    std::string dataDir;
};
