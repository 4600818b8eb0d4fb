/*
 * Checks how impression revenue adds up in the save record and how crossed thresholds go out as
 * thresValues events. Each test feeds amounts to UpdateThres, then reads the sent values through
 * Sent() and the running total and next index through Save(). The threshold list is replaced with
 * three small values so that the sums can be followed by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ServicesFixture.h"
#include "services/AdRevenueThresholds.h"

namespace {

class AdRevenueThresholdsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        UseRemote(Shipped());
        PlaceReady();
        config->allThres = {0.05f, 0.1f, 0.2f};
        analytics->Clear();
    }
    // The values are floats widened to double, so expectations must start from floats too: 0.05f
    // widened is not equal to 0.05.
    std::vector<double> Sent() const {
        std::vector<double> values;
        for (const auto& e : analytics->Events("thresValues")) values.push_back(e.parameters.at(0).number);
        return values;
    }
};

TEST_F(AdRevenueThresholdsTest, ThresholdsAreCrossedInOrderAndTheCycleWraps) {
    struct Step {
        double revenue;
        std::vector<float> sent;
        int index;
    };
    // Totals run 0.03, 0.06, 0.11, 0.21. Each crossing sends the list from its start up to the
    // threshold crossed, and crossing the last one resets index and total. The 0.3 therefore
    // starts from zero, and the final 0.0 still crosses 0.1 because the total is already 0.3.
    const Step steps[] = {{0.03, {}, 0},
                          {0.03, {0.05f}, 1},
                          {0.05, {0.05f, 0.1f}, 2},
                          {0.1, {0.05f, 0.1f, 0.2f}, 0},
                          {0.3, {0.05f}, 1},  // one impression crosses one threshold at most
                          {0.0, {0.05f, 0.1f}, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.revenue);
        analytics->Clear();
        AdRevenueThresholds::UpdateThres(s.revenue);
        std::vector<double> expected(s.sent.begin(), s.sent.end());
        EXPECT_EQ(Sent(), expected);
        EXPECT_EQ(Save().currentThres, s.index);
    }
    EXPECT_FLOAT_EQ(Save().totalRevenue, 0.3f);
}

TEST_F(AdRevenueThresholdsTest, UnusableRevenueAndAStaleIndexDoNotPoisonTheTotal) {
    Save().totalRevenue = 0.02f;
    for (double bad : {std::nan(""), -0.01, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        AdRevenueThresholds::UpdateThres(bad);
        EXPECT_FLOAT_EQ(Save().totalRevenue, 0.02f);
    }
    // A total that is already NaN restarts from zero; plain addition would keep it NaN for good.
    Save().totalRevenue = std::numeric_limits<float>::quiet_NaN();
    AdRevenueThresholds::UpdateThres(0.01);
    EXPECT_FLOAT_EQ(Save().totalRevenue, 0.01f);

    Save().currentThres = 7;  // a list made shorter since the record was saved
    // Index 7 is past the list of three and counts as 0, so 0.01 + 0.06 = 0.07 crosses 0.05 and
    // leaves index 1.
    AdRevenueThresholds::UpdateThres(0.06);
    EXPECT_EQ(Sent(), (std::vector<double>{0.05f}));
    EXPECT_EQ(Save().currentThres, 1);
}

TEST_F(AdRevenueThresholdsTest, AnEmptyListOnlyAddsAndDevelopmentBuildsMoveWithoutSending) {
    config->allThres.clear();
    AdRevenueThresholds::UpdateThres(1.0);
    EXPECT_FLOAT_EQ(Save().totalRevenue, 1.0f);
    EXPECT_TRUE(Sent().empty());

    config->allThres = {0.05f, 0.1f};
    Save().totalRevenue = 0;
    UseFlavour(BuildFlavour::DEVELOPMENT);
    AdRevenueThresholds::UpdateThres(0.06);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Save().currentThres, 1);
}

}  // namespace
