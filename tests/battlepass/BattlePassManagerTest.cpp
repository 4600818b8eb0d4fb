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

// What the game does today: nothing builds a season (no tier count is ever set), so the end-of-level
// panel that the win and lose popups ask for never opens, even with the pass switched on by its remote
// record and points earned on the board. The battle-pass season will change this.
TEST_F(BattlePassTest, TheEndOfLevelPanelNeverOpensWhileNoSeasonIsBuilt) {
    DataManager::instance->dataSaved.level = 9;
    SwitchPass(1, 5);  // the shipped remote record
    Frames(60);        // the manager's start-up has run
    EXPECT_EQ(pass->seasonTierCount, 0) << "a season now sets its tiers: test the panel it opens";
    for (int drops : {1, 3, 12}) {
        SCOPED_TRACE(drops);
        pass->numbWoodsClaim = 0;
        pass->AddWoodsDrop(drops);  // plates through the bar
        ASSERT_EQ(pass->numbWoodsClaim, drops) << "the points are earned";
        pass->CheckEndgameClaimPoint();  // as the win and lose popups call it
        Frames(2);
        EXPECT_FALSE(BattlePassEndGameUI::Instance);
    }
}

}  // namespace
