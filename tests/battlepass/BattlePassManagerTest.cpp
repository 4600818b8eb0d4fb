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
        pass->battlePassSaveModel.status = c.seasonStatus;
        pass->numbWoodsClaim = c.pending;
        pass->AddWoodsDrop(c.drop);
        EXPECT_EQ(pass->numbWoodsClaim, c.expected);
    }
}

TEST_F(BattlePassTest, TheEndOfLevelPanelOpensWhenPointsArePendingAndTiersRemain) {
    struct Case {
        const char* name;
        int pending, passID, tiers, seasonStatus;
        bool opens;
    };
    const Case cases[] = {
        {"points and tiers", 3, 4, 30, 0, true},
        {"no points", 0, 4, 30, 0, false},
        {"every tier done", 3, 30, 30, 0, false},
        {"season over", 3, 4, 30, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (BattlePassEndGameUI::Instance) engine::Destroy(BattlePassEndGameUI::Instance->gameObject());
        Frames(1);
        pass->numbWoodsClaim = c.pending;
        pass->battlePassSaveModel.passID = c.passID;
        pass->seasonTierCount = c.tiers;
        pass->battlePassSaveModel.status = c.seasonStatus;
        pass->CheckEndgameClaimPoint();
        Frames(1);
        EXPECT_EQ(static_cast<bool>(BattlePassEndGameUI::Instance), c.opens);
    }
}

}  // namespace
