/*
 * Runs TakeScreenShotLevel inside a played level, first by direct captures that check the written
 * paths, then by timed walks that check the win, the save record and gravity. Each test calls Play
 * before AddWalker, which points the walker at a folder of the test's own. The walk test depends
 * on its order, because the second capture starts from the scene the first win led to.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "BoosterFixture.h"
#include "engine/physics/Physics2D.h"
#include "screens/game/TakeScreenShotLevel.h"

namespace {

// The level screenshot walker in the game scene: the picture's name, the walk through both steps,
// and gravity that stays off only while the walker is in its scene.
class LevelShotsTest : public BoosterFixture {
public:
    void SetUp() override {
        BoosterFixture::SetUp();
        // The running test's name is part of the folder, so two tests cannot find each other's
        // pictures. Wiping it first removes leftovers of an aborted run, which would satisfy the
        // exists checks.
        root = testing::TempDir() + "plankora-level-shots-" +
               testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(root);
    }
    void TearDown() override {
        BoosterFixture::TearDown();
        std::filesystem::remove_all(root);
    }
    TakeScreenShotLevel* AddWalker() {
        auto* walker = engine::GameObject::Create("TakeScreenShotLevel")->AddComponent<TakeScreenShotLevel>();
        // The folder is set before the walker's first frame, and that frame runs before a test
        // reads gravity or starts a capture.
        walker->rootFolder = root;
        harness.Frames(1, DT);
        return walker;
    }
    std::string root;
};

TEST_F(LevelShotsTest, PicturesAreNamedByLevelAndStepUnderTheirStepFolder) {
    Play(11, false);
    TakeScreenShotLevel* walker = AddWalker();
    struct Case {
        int level, step;
        const char* file;
    };
    for (const Case& c : {Case{12, 1, "Screenshots/Step1/level_12_step1.png"},
                          Case{12, 2, "Screenshots/Step2/level_12_step2.png"}}) {
        const std::string written = walker->CaptureScreenshot2(c.level, c.step);
        EXPECT_EQ(written, (std::filesystem::path(root) / c.file).string());
        EXPECT_GT(std::filesystem::file_size(written), 1000u) << c.file;
    }
}

TEST_F(LevelShotsTest, TheWalkWinsStepOneIntoStepTwoAndSkipsTheWinOfStepTwo) {
    Play(4, false);
    TakeScreenShotLevel* walker = AddWalker();
    EXPECT_EQ(engine::Physics2D::gravity.y, 0.0f);
    walker->CaptureScreenshot(5, 1);
    harness.Advance(2.5f, DT);
    EXPECT_TRUE(std::filesystem::exists(root + "/Screenshots/Step1/level_5_step1.png"));
    EXPECT_TRUE(LevelManager::instance->isVictory);
    EXPECT_TRUE(Save().isNextLevel) << "step 1 won: step 2 is next";

    // A scene of its own (the win leads on): the walker and its zero gravity are gone.
    harness.Advance(3.0f, DT);
    EXPECT_FALSE(TakeScreenShotLevel::instance);
    EXPECT_EQ(engine::Physics2D::gravity.y, -20.0f) << "gravity comes back with the next scene";

    // The first walker went with its scene, so its pointer must not be used again.
    walker = AddWalker();
    walker->CaptureScreenshot(5, 2);
    harness.Advance(2.5f, DT);
    EXPECT_TRUE(std::filesystem::exists(root + "/Screenshots/Step2/level_5_step2.png"));
    EXPECT_FALSE(LevelManager::instance && LevelManager::instance->isVictory) << "no win for step 2";
    EXPECT_FALSE(Save().isNextLevel);
    EXPECT_EQ(Save().level, 5);
}

}  // namespace
