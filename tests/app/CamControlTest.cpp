#include <gtest/gtest.h>

#include "board/CamControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "support/GameHarness.h"

namespace {

constexpr float K = CamControl::BOARD_SCALE;

// The camera of the game scene as the game builds it, on a board of the catalogue.
class CamControlTest : public testing::Test {
protected:
    void SetUp() override {
        harness.Start("Game");
        harness.Frames(2);
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        control = camera->gameObject()->GetComponent<CamControl>();
        ASSERT_NE(control, nullptr) << "the game scene places the fit on its camera";
    }
    void TearDown() override { harness.Stop(); }
    // The fit as the board is shown: the component enabled again.
    void Refit() {
        control->SetEnabled(false);
        control->SetEnabled(true);
    }
    GameHarness harness;
    engine::Camera* camera = nullptr;
    CamControl* control = nullptr;
};

TEST_F(CamControlTest, TheSizeFollowsTheScreenShapeAndTheLevel) {
    struct Case {
        int width, height;
        bool art;
        int level;
        bool step2;
        float size, y;  // in units of the fit table
    };
    const Case cases[] = {
        {1080, 1920, false, 0, false, 6, 0.25f},       // 3 x 1920 / 1080 = 5.33, raised to 6
        {1080, 1920, false, 1, false, 6, 0.25f},       // the second level's first step still
        {1080, 1920, false, 2, false, 5.25f, 0.25f},   // 2.75 x 1920 / 1080 = 4.89, raised to 5.25
        {1080, 1920, false, 0, true, 5.25f, 0.25f},    // any second step
        {1080, 2400, false, 5, false, 6.111f, 0.25f},  // a narrow screen: the whole width shows
        {540, 1600, false, 0, false, 8.889f, 0.25f},   // 3 x 1600 / 540
        {1280, 720, false, 5, false, 5.25f, 0.25f},    // a landscape window: the height rules
        {1080, 1920, true, 5, true, 5.778f, -0.25f},   // art capture: 3.25 x 1920 / 1080
        {20, 2000, false, 5, false, 100, 0.25f},       // at most 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " level " << c.level
                                        << (c.step2 ? " step 2" : "") << (c.art ? " art" : ""));
        engine::Renderer::SetScreenSize(c.width, c.height);
        GameConfig::instance->isCheatArt = c.art;
        DataManager::instance->dataSaved.level = c.level;
        DataManager::instance->dataSaved.isNextLevel = c.step2;
        Refit();
        EXPECT_NEAR(camera->orthographicSize, c.size * K, 0.01f * K);
        EXPECT_NEAR(control->CamSize(), c.size * K, 0.01f * K);
        const engine::Vector3 p = camera->transform()->position();
        EXPECT_NEAR(p.x, 0, 1e-4f);
        EXPECT_NEAR(p.y, c.y * K, 1e-4f);
        EXPECT_NEAR(p.z, -10, 1e-4f);
    }
}

TEST_F(CamControlTest, AWindowThatChangesShapeIsFittedAgainWithTheSameView) {
    engine::Renderer::SetScreenSize(1080, 1920);
    DataManager::instance->dataSaved.level = 4;
    Refit();
    EXPECT_NEAR(camera->orthographicSize, 5.25f * K, 0.01f);
    // The level changes while the board shows (a won step): the view chosen at enabling stays.
    DataManager::instance->dataSaved.level = 0;
    engine::Renderer::SetScreenSize(900, 2400);
    harness.Frames(1);
    EXPECT_NEAR(camera->orthographicSize, 2.75f * 2400 / 900 * K, 0.01f);
}

TEST_F(CamControlTest, TheRescueViewIsWiderAndHigher) {
    engine::Renderer::SetScreenSize(1080, 1920);
    DataManager::instance->dataSaved.level = 4;
    Refit();
    control->SetupRescue();
    EXPECT_NEAR(camera->orthographicSize, 5.25f * 1.2f * K, 0.01f);
    EXPECT_NEAR(camera->transform()->position().y, 0.5f * K, 1e-4f);
    EXPECT_NEAR(camera->transform()->position().z, -10, 1e-4f);
}

}  // namespace
