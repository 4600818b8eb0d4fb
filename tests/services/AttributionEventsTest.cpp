/*
 * Counts attribution events and checks that milestone events go out beside them at set ad counts.
 * The counts live in the save record, so the tests also look at what has been written to storage
 * and reload it to imitate a restart. The last test shows that attribution, unlike analytics, is
 * not held back by the development flavour.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "services/AttributionEventRegister.h"

namespace {

class AttributionEventsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        UseRemote(Shipped());
        PlaceReady();
        attribution->Clear();
    }
    // Keeps the names that start with the prefix, in the order they were sent.
    std::vector<std::string> Milestones(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& name : attribution->Names())
            if (name.rfind(prefix, 0) == 0) found.push_back(name);
        return found;
    }
};

TEST_F(AttributionEventsTest, InterstitialMilestonesAreEveryFifthUpToTwenty) {
    // Five calls beyond the last milestone show that 25 sends none, though the count itself goes
    // on to 25.
    for (int i = 0; i < 25; ++i) AttributionEventRegister::af_inters_displayed();
    EXPECT_EQ(attribution->Count("af_inters_displayed"), 25);
    EXPECT_EQ(Milestones("inter_ad_"), (std::vector<std::string>{"inter_ad_5", "inter_ad_10", "inter_ad_15", "inter_ad_20"}));
    EXPECT_EQ(Save().interAdCount, 25);
}

TEST_F(AttributionEventsTest, RewardedMilestonesAreTheTensUpToAHundredPlusFiveAndEighteen) {
    struct Case {
        int n;
        const char* milestone;
    };
    const Case cases[] = {{5, "rw_ad_5"}, {17, nullptr}, {18, "rw_ad_18"}, {20, "rw_ad_20"},
                          {100, "rw_ad_100"}, {110, nullptr}};
    int done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Runs up to one call before the wanted count and then clears, so only the call numbered n
        // is examined. The count carries over between cases: after 5, eleven more calls reach 16
        // and the next is the 17th. The cases must therefore stay in rising order.
        for (; done < c.n - 1; ++done) AttributionEventRegister::af_rewarded_ad_completed();
        attribution->Clear();
        AttributionEventRegister::af_rewarded_ad_completed();
        ++done;
        std::vector<std::string> expected{"af_rewarded_ad_completed"};
        if (c.milestone) expected.push_back(c.milestone);
        EXPECT_EQ(attribution->Names(), expected);
    }
}

// A milestone is saved as soon as it is sent, so a kill before the next save cannot send it again.
TEST_F(AttributionEventsTest, AMilestoneIsSentOnceEvenAcrossAKill) {
    for (int i = 0; i < 5; ++i) AttributionEventRegister::af_inters_displayed();
    for (int i = 0; i < 18; ++i) AttributionEventRegister::af_rewarded_ad_completed();
    // Both 5 and 18 are milestones, so both must already be in storage. If storage still held 4,
    // the first call after the reload would send inter_ad_5 again.
    EXPECT_EQ(data->LastWritten().interAdCount, 5);
    EXPECT_EQ(data->LastWritten().rewardAdCound, 18);

    data->LoadData();  // the next run reads what storage holds
    attribution->Clear();
    AttributionEventRegister::af_inters_displayed();
    AttributionEventRegister::af_rewarded_ad_completed();
    EXPECT_EQ(attribution->Names(), (std::vector<std::string>{"af_inters_displayed", "af_rewarded_ad_completed"}));
    EXPECT_EQ(Save().interAdCount, 6);
    EXPECT_EQ(Save().rewardAdCound, 19);
}

TEST_F(AttributionEventsTest, AttributionEventsAreSentInDevelopmentBuildsToo) {
    UseFlavour(BuildFlavour::DEVELOPMENT);
    AttributionEventRegister::af_rewarded_ad_eligible();
    AttributionEventRegister::af_achieved_x("10");
    AttributionEventRegister::af_Tutorial_Completion("tut_1", false);
    AttributionEventRegister::TrackEndLevelClassic("7");
    AttributionEventRegister::af_reward_count("3");
    backend->level_complete("10", "2", 40);
    // Six calls leave five names, so not every call produces an attribution event.
    EXPECT_EQ(attribution->Names(), (std::vector<std::string>{"af_rewarded_ad_eligible", "level_achieved_10",
                                                              "af_tutorial_completion", "af_endMap7", "af_endMap"}));
    // The flag is sent as the text "False", and it comes before the tutorial id although the call
    // takes the id first.
    EXPECT_EQ(attribution->records[2].parameters,
              (platform::ServiceParams{T("af_success", "False"), T("af_tutorial_id", "tut_1")}));
    EXPECT_TRUE(analytics->Events("level_complete").empty());
}

}  // namespace
