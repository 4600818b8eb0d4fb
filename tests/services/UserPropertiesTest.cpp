/*
 * Checks when user properties reach analytics and with which values. The fixture stops with the
 * services check still pending, so a test can queue updates first and then release them through
 * BecomeReady. The counts live in the save record and grow apart from the sending, which is why
 * they are checked separately from the recorded properties.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"

namespace {

class UserPropertiesTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        UseRemote(Shipped());
        PlaceAll();
        Frames(1);
        // If the check had already finished, updates would no longer be made ahead of readiness
        // and the waiting tests would prove nothing.
        ASSERT_TRUE(check->HasPending());
    }
    void BecomeReady() {
        check->Finish(platform::IServicesCheck::AVAILABLE);
        RunFrames(2);
    }
};

// Every update made before the services are ready waits on its own: once they are, each count sends the
// value current then (so three losses send "3" three times) and each day sends its own number.
TEST_F(UserPropertiesTest, EachUpdateWaitsForTheServicesAndNoneIsMerged) {
    for (int i = 0; i < 3; ++i) backend->level_fail("1", "1", 5, 0, 2, 3, "lose_time");
    for (int i = 0; i < 2; ++i) backend->booster_spend("hint", "1", false);
    backend->OnSetUserProperties_Day(4);
    backend->OnSetUserProperties_Day(5);
    // A saved level of 4 is sent as "5", one above the stored value.
    Save().level = 4;
    backend->OnSetUserProperty();
    RunFrames(30);
    EXPECT_TRUE(analytics->properties.empty());

    BecomeReady();
    EXPECT_EQ(analytics->PropertyValues("user_lose"), (std::vector<std::string>{"3", "3", "3"}));
    EXPECT_EQ(analytics->PropertyValues("user_booster"), (std::vector<std::string>{"2", "2"}));
    EXPECT_EQ(analytics->PropertyValues("user_day"), (std::vector<std::string>{"4", "5"}));
    EXPECT_EQ(analytics->PropertyValues("level"), std::vector<std::string>{"5"});
    EXPECT_TRUE(analytics->PropertyValues("user_rwads").empty());

    // The recorder keeps earlier values, so the fourth loss appends "4" to the three "3" entries.
    backend->level_fail("1", "1", 5, 0, 2, 3, "retry");
    backend->ads_reward_complete("hint");
    backend->ads_inter_show("inter_win");
    RunFrames(2);
    EXPECT_EQ(analytics->PropertyValues("user_lose"), (std::vector<std::string>{"3", "3", "3", "4"}));
    EXPECT_EQ(analytics->PropertyValues("user_rwads"), std::vector<std::string>{"1"});
    EXPECT_EQ(analytics->PropertyValues("user_interads"), std::vector<std::string>{"1"});
}

TEST_F(UserPropertiesTest, DevelopmentBuildsSetNoPropertyWhileTheCountsStillGrow) {
    UseFlavour(BuildFlavour::DEVELOPMENT);
    backend->level_fail("1", "1", 5, 0, 2, 3, "lose_time");
    backend->booster_spend("hint", "1", false);
    backend->OnSetUserProperties_Day(2);
    BecomeReady();
    RunFrames(3);
    EXPECT_TRUE(analytics->properties.empty());
    EXPECT_EQ(Save().loseCountUserProperty, 1);
    EXPECT_EQ(Save().boosterCountUserProperty, 1);
}

TEST_F(UserPropertiesTest, ServicesThatNeverBecomeReadySetNothingAndAFailureIsLoggedWithTheKey) {
    backend->OnSetUserProperties_Day(2);
    check->Finish(3);
    RunFrames(10);
    EXPECT_TRUE(analytics->properties.empty());

    // Rebuilds the fixture within the test, since the first check has already ended in failure.
    // SetUp creates a new check and a new recorder, so the failure must be scripted after it.
    TearDown();
    SetUp();
    BecomeReady();
    analytics->ScriptFailure("rejected");
    LogCapture log;
    backend->OnSetUserProperties_Day(7);
    RunFrames(2);
    EXPECT_EQ(log.Count("User Property Error: user_day: rejected"), 1);
    // The scripted failure applies to one update: day 7 is logged and not recorded, and day 8 goes
    // through.
    backend->OnSetUserProperties_Day(8);
    RunFrames(2);
    EXPECT_EQ(analytics->PropertyValues("user_day"), std::vector<std::string>{"8"});
}

}  // namespace
