#include <gtest/gtest.h>

#include "battlepass/BattlePassEndGameUI.h"
#include "battlepass/BattlePassManager.h"
#include "foundation/BattlePassConfigModel.h"
#include "foundation/GameManagerFixture.h"
#include "foundation/UserConfigManager.h"

namespace {

class BattlePassTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        PlaceCore();
        userConfig = Place<UserConfigManager>("UserConfigManager");
        pass = Place<BattlePassManager>("BattlePassManager");
        Frames(1);
    }
    void SwitchPass(int status, int levelRequest) {
        userConfig->battlePassConfigModel = BattlePassConfigModel{status, levelRequest};
    }
    UserConfigManager* userConfig = nullptr;
    BattlePassManager* pass = nullptr;
};

TEST_F(BattlePassTest, PlatesThroughTheBarAddPendingPointsOnlyWhileThePassRuns) {
    struct Case {
        const char* name;
        int status, levelRequest, seasonStatus;
        int pending, drop, expected;
    };
    const Case cases[] = {
        {"on and running", 1, 1, 0, 2, 1, 3},
        {"undo below zero stops at zero", 1, 1, 0, 2, -3, 0},
        {"switched off", 0, 1, 0, 2, 1, 2},
        {"level not reached", 1, 50, 0, 2, 1, 2},
        {"break days", 1, 1, 1, 2, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SwitchPass(c.status, c.levelRequest);
        pass->State().status = c.seasonStatus;
        pass->numbWoodsClaim = c.pending;
        pass->AddWoodsDrop(c.drop);
        EXPECT_EQ(pass->numbWoodsClaim, c.expected);
    }
}

}  // namespace
