#include <gtest/gtest.h>

#include <string>

#include "GameScreenFixture.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "meta/PopupShopTicket.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/game/PopupBooster.h"
#include "screens/game/PopupLose.h"

// The lose popup of a step: its revive offers, what each way on does, and its bomb variant.

namespace {

const std::string LOSE = POPUPS + "PopupLose/Panel/";

struct OfferCase {
    const char* name;
    bool allowAds, skipAds, step2;
    bool gold, ads, free;
    bool wayOutAfterTwoSeconds;  // the rechallenge button, and the battle pass's check in step 2
};

class FirstLossOfferTest : public GameScreenTest, public testing::WithParamInterface<OfferCase> {};

// The first time-out of a step: golden screws (40) and an ad when ads are allowed at a loss; in skip-ads
// time, with ads allowed, only the free revive, and then the way out stays hidden and the battle pass is
// not asked. The battle pass is asked in step 2 only.
TEST_P(FirstLossOfferTest, OffersByTheSwitches) {
    const OfferCase c = GetParam();
    Config().allowAdsLoseTime = c.allowAds;
    // An hour without ads bought: the step's start finds it running.
    if (c.skipAds) Config().endSkipAdsTime = engine::Clock::Device().Now().AddSeconds(3600);
    Play(2, c.step2, 77);
    if (c.step2) PassWarning();
    ASSERT_EQ(Config().canSkipAds, c.skipAds);
    harness.Advance(static_cast<float>(Form().timePerLevel) - 1.0f, DT);
    for (int i = 0; i < 100 && !Shown("PopupLose"); ++i) harness.Frames(1, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    EXPECT_EQ(harness.ReadText(LOSE + "GoldGO/Balance/Quantity"), "77") << "the golden-screw balance";
    EXPECT_EQ(Active(harness.Find(LOSE + "GoldGO/GoldBtn")), c.gold);
    EXPECT_EQ(Active(harness.Find(LOSE + "GoldGO/AdsBtn")), c.ads);
    EXPECT_EQ(Active(harness.Find(LOSE + "GoldGO/SkipAdsBtn")), c.free);
    if (c.gold) {
        EXPECT_EQ(harness.ReadText(LOSE + "GoldGO/GoldBtn/Price/Value"), "40");
    }
    harness.Advance(1.8f, DT);
    EXPECT_FALSE(Active(harness.Find(LOSE + "RechallengeBtn")));
    harness.Advance(0.4f, DT);
    EXPECT_EQ(Active(harness.Find(LOSE + "RechallengeBtn")), c.wayOutAfterTwoSeconds);
    EXPECT_EQ(Count("battle_pass_check"), c.wayOutAfterTwoSeconds && c.step2 ? 1 : 0);
    Config().endSkipAdsTime = engine::Clock::Device().Now();
    Config().canSkipAds = false;
    Config().allowAdsLoseTime = true;
}

INSTANTIATE_TEST_SUITE_P(
    Switches, FirstLossOfferTest,
    testing::Values(OfferCase{"ads_allowed", true, false, true, true, true, false, true},
                    OfferCase{"ads_not_allowed", false, false, true, true, false, false, true},
                    OfferCase{"skip_ads_time", true, true, true, false, false, true, false},
                    OfferCase{"skip_ads_time_without_ads_at_a_loss", false, true, true, true, false, false, true},
                    OfferCase{"step_one", true, false, false, true, true, false, true}),
    [](const testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

TEST_F(GameScreenTest, ARevivePaidWithTheExactPriceRunsTheCounterDownAfterTheTokensLand) {
    Play(0, false, 40);
    harness.Advance(60.5f, DT);
    ASSERT_TRUE(harness.Click(LOSE + "GoldGO/GoldBtn"));
    harness.Frames(1, DT);
    EXPECT_EQ(Save().goldenScrew, 0) << "40 screws pay a revive of 40";
    EXPECT_FALSE(Shown("PopupShopTicket"));
    EXPECT_EQ(Form().timeRevive, 1);
    harness.Advance(1.0f, DT);
    EXPECT_EQ(harness.ReadText("GameCanvas/HUD/TopBar/GoldenScrew/Value"), "40") << "the counter waits";
    harness.Advance(1.0f, DT);
    EXPECT_EQ(harness.ReadText("GameCanvas/HUD/TopBar/GoldenScrew/Value"), "0");
}

TEST_F(GameScreenTest, TooFewScrewsOpenTheShopOnItsGoldenSectionAndComeBackToTheLoss) {
    Play(0, false, 39);
    harness.Advance(60.5f, DT);
    ASSERT_TRUE(harness.Click(LOSE + "GoldGO/GoldBtn"));
    harness.Frames(1, DT);
    EXPECT_EQ(Save().goldenScrew, 39);
    ASSERT_TRUE(Shown("PopupShopTicket"));
    EXPECT_FALSE(Shown("PopupLose"));
    PopupShopTicketBase* shop = Form().popupShopTicket.get();
    auto* page = dynamic_cast<PopupShopTicket*>(shop);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Active(page->goldenScrewHolder.get())) << "the golden-screw section";
    EXPECT_FALSE(Active(page->ticketHolder.get()) || Active(page->silverTicketHolder.get()));
    EXPECT_TRUE(shop->isPrevLose);
    EXPECT_EQ(shop->prevGO.get(), Form().popupLose->gameObject());
    EXPECT_TRUE(Form().isBlockPlay);
}

// The hint offered at a loss is the silver-ticket hint of the booster popup; it reports its use when
// taken up, and closing the booster popup shows the loss again.
TEST_F(GameScreenTest, TheLossHintIsTheSilverTicketHintAndItsPopupLeadsBack) {
    Play(2, true, 0);
    PassWarning();
    harness.Advance(static_cast<float>(Form().timePerLevel) + 0.5f, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    ASSERT_TRUE(harness.Click(LOSE + "HintBtn"));
    harness.Frames(1, DT);
    EXPECT_EQ(Last("booster_spend"), "booster_spend|hint|3|2");
    PopupBooster* booster = Form().popupBooster.get();
    ASSERT_TRUE(Shown("PopupBooster"));
    EXPECT_EQ(booster->currentBoosterId, 1);
    EXPECT_TRUE(booster->isLoseHint);
    EXPECT_TRUE(booster->isSilverTicket);
    EXPECT_EQ(Form().ticketNeed, 1);
    EXPECT_FALSE(Shown("PopupLose"));
    ASSERT_TRUE(harness.Click(POPUPS + "PopupBooster/Panel/Close"));
    harness.Frames(2, DT);
    EXPECT_TRUE(Shown("PopupLose"));
}

// A bomb's loss: its title, line and picture follow the kind of bomb; its revive is priced 1, then 2,
// then 3 silver tickets as the step's bomb revives are used.
TEST_F(GameScreenTest, TheBombLossShowsItsKindAndPricesItsReviveByTheStepsUses) {
    struct Case {
        int type;
        const char* title;
        const char* line;
    };
    for (const Case& c : {Case{0, "Out of time!", "The bomb went off!"}, Case{1, "Out of moves!", "The bomb ran out of moves!"}}) {
        SCOPED_TRACE(c.title);
        Play(1, true, 0);
        PassWarning();
        FormGame::bombTypeOf = [&c](engine::GameObject*) { return c.type; };
        Form().OpenPopupLoseByBomb(engine::GameObject::Create("Bomb"));
        harness.Frames(1, DT);
        const std::string bomb = POPUPS + "PopupLoseByBomb/Panel/";
        EXPECT_EQ(harness.ReadText(bomb + "Ribbon/Title", true), c.title);
        EXPECT_EQ(harness.ReadText(bomb + "SubLine", true), c.line);
        EXPECT_EQ(Active(harness.Find(bomb + "Picture/TimeBomb")), c.type == 0);
        EXPECT_EQ(Active(harness.Find(bomb + "Picture/MoveBomb")), c.type == 1);
        FormGame::bombTypeOf = nullptr;
    }
    struct Tier {
        bool twice, thrice;
        const char* price;
        const char* button;
    };
    for (const Tier& t : {Tier{false, false, "1", "SilverTicketClaimBtn"}, Tier{true, false, "2", "SilverTicketTwiceClaimBtn"},
                          Tier{false, true, "3", "SilverTicketThriceClaimBtn"}}) {
        SCOPED_TRACE(t.price);
        Form().isReviceBombTwice = t.twice;
        Form().isReviceBombThrice = t.thrice;
        Form().OpenPopupLoseByBomb(engine::GameObject::Create("Bomb"));
        harness.Frames(1, DT);
        ASSERT_TRUE(harness.Click(POPUPS + "PopupLoseByBomb/Panel/ReviveBombBtn"));
        harness.Frames(1, DT);
        ASSERT_TRUE(Shown("PopupBooster"));
        EXPECT_EQ(CurrencyButton(), t.button);
        EXPECT_EQ(harness.ReadText(PAY + t.button + "/Price"), t.price);
        EXPECT_TRUE(Form().popupBooster->isSilverTicket);
        ASSERT_TRUE(harness.Click(POPUPS + "PopupBooster/Panel/Close"));
        harness.Frames(2, DT);
    }
}

struct GiveUpRuleCase {
    const char* name;
    const char* button;
    int level;
    double sinceInter;
    bool skipAds;
    const char* interstitial;
};

class LoseGiveUpTest : public GameScreenTest, public testing::WithParamInterface<GiveUpRuleCase> {};

// Rechallenge and home clear the bracket count and pass the interstitial rule of the pause popup: past
// the fourth level, the last interstitial older than the capping, no skip-ads time; a shown one stamps
// the capping.
TEST_P(LoseGiveUpTest, ClearTheBracketCountAndKeepTheInterstitialCapping) {
    const GiveUpRuleCase c = GetParam();
    mediation->script.fill = true;
    Play(c.level, false, 0);
    harness.Advance(static_cast<float>(Form().timePerLevel) + 0.5f, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    harness.Advance(2.1f, DT);
    Config().cappingInter = 30;
    Config().lastInterCapping = engine::Clock::Device().Now().AddSeconds(-c.sinceInter);
    Config().canSkipAds = c.skipAds;
    Config().eventBracketCount = 4;
    ASSERT_TRUE(harness.Click(LOSE + c.button));
    harness.Frames(1, DT);
    EXPECT_EQ(Count("interstitial"), *c.interstitial ? 1 : 0);
    if (*c.interstitial) {
        EXPECT_EQ(Last("interstitial"), std::string("interstitial|") + c.interstitial);
    }
    harness.Advance(2.0f, DT);
    EXPECT_EQ(Config().eventBracketCount, 0);
    const double sinceStamp = engine::Clock::Device().Now().SecondsSince(Config().lastInterCapping);
    if (*c.interstitial) {
        EXPECT_LT(sinceStamp, 1.0);
    } else {
        EXPECT_NEAR(sinceStamp, c.sinceInter, 1.0);
    }
    Config().canSkipAds = false;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LoseGiveUpTest,
    testing::Values(GiveUpRuleCase{"rechallenge_past_the_capping", "RechallengeBtn", 5, 600, false, "rechallenge"},
                    GiveUpRuleCase{"rechallenge_within_the_capping", "RechallengeBtn", 5, 10, false, ""},
                    GiveUpRuleCase{"rechallenge_in_skip_ads_time", "RechallengeBtn", 5, 600, true, ""},
                    GiveUpRuleCase{"home_past_the_capping", "HomeBtn", 5, 600, false, "back_home"},
                    GiveUpRuleCase{"home_within_the_capping", "HomeBtn", 5, 10, false, ""}),
    [](const testing::TestParamInfo<GiveUpRuleCase>& info) { return std::string(info.param.name); });

// A step lost while the hint picture shows: the picture goes and the loss takes the board.
TEST_F(GameScreenTest, ALossClosesTheHintPicture) {
    Save().isOpenHint = true;
    Play(0, false);
    Form().Hint();  // the bought hint: its picture, while time runs
    harness.Frames(1, DT);
    ASSERT_TRUE(Shown("PopupHint"));
    harness.Advance(static_cast<float>(Form().currentDuration) + 0.5f, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    EXPECT_FALSE(Shown("PopupHint"));
    EXPECT_TRUE(Form().isBlockPlay);
}

// The free revive of skip-ads time answers only the first loss of a step: after a paid revive the next
// loss asks 60 golden screws even while skip-ads time runs.
TEST_F(GameScreenTest, TheFreeReviveAnswersOnlyAStepsFirstLoss) {
    Play(0, false, 1000);
    harness.Advance(60.5f, DT);
    ASSERT_TRUE(harness.Click(LOSE + "GoldGO/GoldBtn"));
    harness.Frames(1, DT);
    Config().endSkipAdsTime = engine::Clock::Device().Now().AddSeconds(3600);  // an hour without ads bought
    Form().CheckRemainSkipAdsTime();
    ASSERT_TRUE(Config().canSkipAds);
    harness.Advance(60.5f, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    EXPECT_FALSE(Active(harness.Find(LOSE + "GoldGO/SkipAdsBtn")));
    EXPECT_TRUE(Active(harness.Find(LOSE + "GoldGO/GoldBtn")));
    EXPECT_EQ(harness.ReadText(LOSE + "GoldGO/GoldBtn/Price/Value"), "60");
    Config().endSkipAdsTime = engine::Clock::Device().Now();
}

}  // namespace
