#include <gtest/gtest.h>

#include <filesystem>

#include "BoardFixture.h"
#include "board/GamePlay.h"
#include "board/Level.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"

// The board drawn mid-play: a lifted screw, a plate swinging on its last screw, an ice screw, a locked
// hole and an extra hole all reach the picture.
class BoardLookTest : public BoardFixture {};

TEST_F(BoardLookTest, DrawsEveryPieceInPlay) {
    BoardData board = MakeBoard({HoleAt(1, {-4, 6}, true), HoleAt(2, {4, 6}, true), HoleAt(3, {-4, 0}, true, true),
                                 HoleAt(4, {4, 0}, true), HoleAt(5, {0, -6}, false), HoleAt(6, {-5, -6}, true),
                                 HoleAt(7, {5, -6}, false), HoleAt(8, {0, 3}, false)},
                                {Bar(1, {-4, 6}, {4, 6}, 2), Bar(2, {-4, 0}, {4, 0}, 1), Bar(3, {-4, 0}, {-4, 6}, 0)});
    board.holes[5].hasLock = true;
    board.holes[6].hasAdsHole = true;
    ASSERT_NE(Load(board), nullptr);
    Move(4, 5, 12);  // plate 2 swings on the ice screw
    Tap(2);          // and a screw is lifted
    Frames(20);
    ASSERT_TRUE(GamePlay::instance->isClick);
    engine::OffscreenTarget target(engine::Renderer::screenWidth(), engine::Renderer::screenHeight());
    ASSERT_TRUE(target.ok());
    target.Draw(engine::Renderer::BuildFrame(), engine::Renderer::clearColor());
    std::string path = testing::TempDir() + "plankora-board-look.png";
    ASSERT_TRUE(target.SavePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 20000u);
}
