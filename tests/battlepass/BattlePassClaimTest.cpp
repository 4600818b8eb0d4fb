/*
 * Checks how battle pass rewards are earned, counted, claimed and bought, against a season whose
 * numbers the tests write themselves as remote configuration. The fixture prepares that
 * configuration, a clock inside the season and a scripted store, but leaves Boot to each test,
 * because configuration must be in place before the managers start. After Boot the tests set
 * progress straight into the manager's state, act through the manager, a tier row or the bank
 * cell, and compare the live state with the stored copy where saving matters. The last two tests
 * call static functions of the popup and need no fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "battlepass/BattlePassBankUI.h"
#include "battlepass/BattlePassCellUI.h"
#include "battlepass/BattlePassFixture.h"
#include "battlepass/BonusItemUI.h"
#include "battlepass/PopupBattlePassController.h"
#include "engine/ui/Canvas.h"
#include "foundation/BattlePassConfigModel.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIFactory.h"
#include "platform/PlatformServices.h"
#include "platform/ScriptedPurchases.h"

namespace {

// Four tiers of 10 points (2 tickets free, 3 golden screws master) and a bank of one screw per 10
// season points, up to 5.
class BattlePassClaimTest : public BattlePassTest {
protected:
    // The base SetUp runs first because it sets its own clock and configuration, which the next
    // lines replace. Noon on 2 December is a day and a half into the seven running days that start
    // on 1 December.
    void SetUp() override {
        BattlePassTest::SetUp();
        RemoteValues({{"battle_pass_prize_data", Season("12/01/2026 00:00:00", 7, 2, {10, 10, 10, 10})}});
        clock->SetLocal(2026, 12, 2, 12, 0, 0);
        store = std::make_shared<platform::ScriptedPurchases>(root + "/store");
        platform::PlatformServices::SetPurchases(store);
        // The handler captures nothing and calls a static function, so a delivery does not depend
        // on the manager having been placed yet.
        store->SetDeliveryHandler([](const platform::Transaction& t) { BattlePassManager::DeliverMasterPass(t); });
    }
    // The store is a process-wide setting, so it is withdrawn here to keep it from reaching the
    // next test.
    void TearDown() override {
        platform::PlatformServices::SetPurchases(nullptr);
        BattlePassTest::TearDown();
    }
    // Puts progress directly into the live state without running the level-up loop. Claims and
    // season status stay as they were, so a table-driven test must reset those itself. Leaving out
    // the last argument takes the master pass away.
    void Reach(int passID, int numbPoint, int seasonPoint, int buyVipPass = 0) {
        State().passID = passID;
        State().numbPoint = numbPoint;
        State().seasonPoint = seasonPoint;
        State().buyVipPass = buyVipPass;
    }
    // A tier row on a canvas, as the pass popup lists it.
    BattlePassCellUI* Row(int tierId) {
        // The canvas is made on first use and shared by later rows of the same test.
        if (!canvas) canvas = engine::UIFactory::CreateCanvas("Canvas");
        BattlePassCellUI* row = BattlePassCellUI::Create(canvas->transform());
        Frames(1);
        // The tier is dereferenced unchecked, so the id must exist in the season, 0 to 3 with the
        // default configuration.
        row->SetBattlePassData(*pass->FindTier(tierId), true);
        return row;
    }
    DataManager::Data& Data() { return data->dataSaved; }
    // Kept here as well as in the service so a test can look into ownership and the ledger after a
    // purchase.
    std::shared_ptr<platform::ScriptedPurchases> store;
    engine::Canvas* canvas = nullptr;
};

TEST_F(BattlePassClaimTest, ATierPaysOnTheFreeTrackOnceReachedAndOnTheMasterTrackOnlyWithThePass) {
    Boot();
    struct Case {
        const char* name;
        int tier, passID, numbPoint, buyVipPass;
        std::vector<int> freeClaimed;
        bool free, master;
    };
    // With passID 2, tiers 0 and 1 are complete and tier 2 is the current one, claimable only once
    // numbPoint reaches its 10. Surplus points do not open later tiers: 50 points still leave tier
    // 3 shut. Tier 9 lies below passID 12 and is refused all the same, because the season has no
    // such id.
    const Case cases[] = {
        {"completed tier", 0, 2, 5, 0, {}, true, false},
        {"completed tier with the master pass", 1, 2, 5, 1, {}, true, true},
        {"current tier not yet complete", 2, 2, 5, 1, {}, false, false},
        {"current tier complete", 2, 2, 10, 1, {}, true, true},
        {"tier above the current one", 3, 2, 50, 1, {}, false, false},
        {"claimed already", 0, 2, 5, 1, {0}, false, true},
        {"no such tier", 9, 12, 0, 1, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reach(c.passID, c.numbPoint, 0, c.buyVipPass);
        // Only the free list changes between cases; a free claim on tier 0 must leave its master
        // reward open.
        State().freeBonusClaimed = c.freeClaimed;
        EXPECT_EQ(pass->CheckCanClaimFreePassID(c.tier), c.free);
        EXPECT_EQ(pass->CheckCanClaimVipPassID(c.tier), c.master);
    }
}

TEST_F(BattlePassClaimTest, TappingATiersRewardPaysItOnceAndSavesTheClaim) {
    Boot();
    Reach(2, 0, 20);
    const int tickets = Data().ticket;
    const int screws = Data().goldenScrew;
    BattlePassCellUI* row = Row(0);
    ASSERT_TRUE(row->canClaimFreeBonus);
    row->ClaimFreeBonusItem();
    row->ClaimFreeBonusItem();  // a second tap before the row reloads
    // With the flag forced back on, only the saved claim list can refuse the third tap.
    row->canClaimFreeBonus = true;  // a stale flag
    row->ClaimFreeBonusItem();
    EXPECT_EQ(Data().ticket, tickets + 2);
    EXPECT_EQ(State().freeBonusClaimed, std::vector<int>{0});
    // Read back from the stored text, so a claim kept only in memory would fail here.
    EXPECT_EQ(Stored().freeBonusClaimed, std::vector<int>{0});

    row->ClaimVipBonusItem();  // locked: no master pass
    EXPECT_EQ(Data().goldenScrew, screws);
    EXPECT_TRUE(State().vipBonusClaimed.empty());
    EXPECT_TRUE(row->vipBonusItem->lockObj->activeSelf());
}

TEST_F(BattlePassClaimTest, BadgesCountTheCompletedTiersNotYetClaimedAndTheBankWhenItPays) {
    Boot();
    struct Case {
        const char* name;
        int passID, seasonPoint, status, buyVipPass, claimBonusBank;
        std::vector<int> freeClaimed, vipClaimed;
        int free, vip, withoutBank, all;
    };
    // The last four numbers are the free, master, without-bank and total counts. In the first case
    // two finished tiers give 2 free and 0 master, yet 4 without the bank, since that count
    // includes master rewards even when the pass is not owned; the total stays at 2. The bank adds
    // 1 to the total when every tier is done, when it is full (50 points make 5 screws), or in the
    // break days from one screw up.
    const Case cases[] = {
        {"two tiers done, none claimed", 2, 25, 0, 0, 0, {}, {}, 2, 0, 4, 2},
        {"with the master pass", 2, 25, 0, 1, 0, {0}, {}, 1, 2, 3, 3},
        {"repeated and foreign claims count nothing", 2, 25, 0, 1, 0, {0, 0, 7}, {-1}, 1, 2, 3, 3},
        {"every tier done: the bank pays", 4, 40, 0, 1, 0, {0, 1, 2, 3}, {0, 1, 2, 3}, 0, 0, 0, 1},
        {"full bank pays while running", 1, 50, 0, 1, 0, {0}, {0}, 0, 0, 0, 1},
        {"break days: one screw is enough", 1, 10, 1, 1, 0, {0}, {0}, 0, 0, 0, 1},
        {"break days: below one screw", 1, 9, 1, 1, 0, {0}, {0}, 0, 0, 0, 0},
        {"bank claimed", 4, 50, 1, 1, 1, {0, 1, 2, 3}, {0, 1, 2, 3}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reach(c.passID, 0, c.seasonPoint, c.buyVipPass);
        // Status 0 is the running season and 1 the break days, which decides whether a part-filled
        // bank counts.
        State().status = c.status;
        State().claimBonusBank = c.claimBonusBank;
        State().freeBonusClaimed = c.freeClaimed;
        State().vipBonusClaimed = c.vipClaimed;
        EXPECT_EQ(pass->CheckNotifiCanClaimFree(), c.free);
        EXPECT_EQ(pass->CheckNotifiCanClaimVip(), c.vip);
        EXPECT_EQ(pass->CheckNotifiCanClaimWithoutBank(), c.withoutBank);
        EXPECT_EQ(pass->CheckNotifiCanClaimItem(), c.all);
    }
}

TEST_F(BattlePassClaimTest, TheBankHoldsOneScrewPerRequestUpToItsMaximumAndNeverDividesByZero) {
    Boot();
    struct Case {
        int requestVaue, maxValue, seasonPoint, screws;
    };
    // Whole screws only: 29 points at 10 each give 2, and 500 points would give 50 but stop at the
    // maximum of 5. A request of 0 must yield 0 screws, not a division.
    const Case cases[] = {{10, 5, 0, 0}, {10, 5, 29, 2}, {10, 5, 500, 5}, {0, 5, 500, 0}, {10, 0, 500, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requestVaue << "/" << c.maxValue << " at " << c.seasonPoint);
        // Changes the loaded season in place, so no new configuration or Boot is needed for each
        // case.
        pass->Season().battlePassBankModel = {c.requestVaue, c.maxValue};
        State().seasonPoint = c.seasonPoint;
        EXPECT_EQ(pass->BankAmount(), c.screws);
    }
}

TEST_F(BattlePassClaimTest, TheBankCellPaysTheMasterOwnerOnceASeason) {
    Boot();
    if (!canvas) canvas = engine::UIFactory::CreateCanvas("Canvas");
    BattlePassBankUI* bank = BattlePassBankUI::Create(canvas->transform());
    Reach(4, 0, 33);  // every tier done, 3 screws, no master pass
    bank->ReloadData();
    Frames(8);
    const int screws = Data().goldenScrew;
    bank->ClaimBonusBank();
    EXPECT_EQ(Data().goldenScrew, screws) << "without the master pass the bank stays shut";
    State().buyVipPass = 1;
    // The cell is reloaded after the pass is granted, and canClaim is checked only once some
    // frames have passed.
    bank->ReloadData();
    Frames(8);
    ASSERT_TRUE(bank->canClaim);
    bank->ClaimBonusBank();
    // The flag would allow a second payment, so the saved bank claim has to stop it; the total
    // rises by 3, not 6.
    bank->canClaim = true;  // a stale flag
    bank->ClaimBonusBank();
    EXPECT_EQ(Data().goldenScrew, screws + 3);
    EXPECT_EQ(Stored().claimBonusBank, 1);
}

TEST_F(BattlePassClaimTest, TheLevelUpLoopSpendsPointsTierByTierAndRaisesAFreeTierAboveTheFirstTo500) {
    // Must come before Boot, which loads the season from this file.
    RemoteValues({{"battle_pass_prize_data", Season("12/01/2026 00:00:00", 7, 2, {0, 10, 0, 10})}});
    Boot();
    EXPECT_EQ(State().passID, 1) << "a first tier asking nothing is passed for free";
    // Tier 1 costs 10 of the 15 points and leaves 5. Tier 2 asks for 0 in the configuration but
    // counts as 500, so the loop stops there rather than passing it for free.
    State().numbPoint = 15;
    EXPECT_TRUE(pass->CheckBattlePassPoint());
    EXPECT_EQ(State().passID, 2);
    EXPECT_EQ(State().numbPoint, 5);
    EXPECT_EQ(pass->FindTier(2)->requestValue, 500);
    // 505 less 500 leaves 5, short of the 10 that tier 3 asks, so the loop stops again.
    State().numbPoint = 505;
    pass->CheckBattlePassPoint();
    EXPECT_EQ(State().passID, 3);
    EXPECT_EQ(State().numbPoint, 5);
}

TEST_F(BattlePassClaimTest, PlatesThroughTheBarAddPendingPointsOnlyWhileThePassRuns) {
    Boot();
    struct Case {
        const char* name;
        int status, levelRequest, seasonStatus;
        int pending, drop, expected;
    };
    // Points are added only with the switch on, the level reached and season status 0. A negative
    // drop takes points back: 2 - 3 would be -1 and is held at 0. In the refused cases the pending
    // 2 must stay untouched.
    const Case cases[] = {
        {"on and running", 1, 1, 0, 2, 1, 3},
        {"undo below zero stops at zero", 1, 1, 0, 2, -3, 0},
        {"switched off", 0, 1, 0, 2, 1, 2},
        {"level not reached", 1, 50, 0, 2, 1, 2},
        {"break days", 1, 1, 1, 2, 1, 2},
        {"season ended", 1, 1, 2, 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user->battlePassConfigModel = BattlePassConfigModel{c.status, c.levelRequest};
        State().status = c.seasonStatus;
        pass->numbWoodsClaim = c.pending;
        pass->AddWoodsDrop(c.drop);
        EXPECT_EQ(pass->numbWoodsClaim, c.expected);
    }
}

// The master pass through the store.

TEST_F(BattlePassClaimTest, ABoughtMasterPassIsSavedBeforeTheStoreForgetsThePurchase) {
    Boot();
    bool paid = false;
    // The season key goes with the purchase, so ownership can later be tied to this season and not
    // another.
    ASSERT_TRUE(platform::PlatformServices::Purchases().Purchase(
        BattlePassManager::MASTER_PASS_PRODUCT,
        [&](const platform::PurchaseResult& r) { paid = r.status == platform::PurchaseStatus::Success; },
        pass->SeasonKey()));
    // The result arrives through a callback, so frames are run for up to two seconds, 120 at most,
    // until it reports success.
    ASSERT_TRUE(RunUntil([&] { return paid; }, 2));
    EXPECT_EQ(State().buyVipPass, 1);
    EXPECT_EQ(Stored().buyVipPass, 1);
    EXPECT_TRUE(Data().isPurchaseIAP);
    EXPECT_TRUE(store->Owns(BattlePassManager::MASTER_PASS_PRODUCT, pass->SeasonKey()));
    EXPECT_TRUE(store->Ledger().Unconfirmed().empty());
}

TEST_F(BattlePassClaimTest, AMasterPassPaidBeforeTheSeasonCheckIsGrantedOnceTheSeasonIsKnown) {
    // Paid in an earlier run, never granted: the store delivers it again at the next start.
    platform::Transaction paid{"t-1", BattlePassManager::MASTER_PASS_PRODUCT, "0@12/01/2026 00:00:00", false};
    // No manager has been placed at this point, so the payment has to be kept until the season
    // check in Boot can match its key.
    BattlePassManager::DeliverMasterPass(paid);
    Boot();
    EXPECT_EQ(State().buyVipPass, 1);
    EXPECT_EQ(Stored().buyVipPass, 1);

    // A restored purchase of another season grants nothing.
    State().buyVipPass = 0;
    // The flag was cleared just before, otherwise the earlier grant would hide a wrong one. This
    // key differs from the running season's in both its number and its start date.
    BattlePassManager::DeliverMasterPass({"t-0", BattlePassManager::MASTER_PASS_PRODUCT, "5@06/01/2026 00:00:00", true});
    EXPECT_EQ(State().buyVipPass, 0);
}

TEST(BattlePassPopupTextTest, CountdownsReadSecondsMinutesHoursOrDays) {
    // Under a minute only two-digit seconds show, and from a full day on only days and hours.
    // 47109 is 13 hours (46800) plus 309 seconds, giving 13:05:09; 200000 is 2 days (172800) plus
    // 27200 seconds, which is 7 whole hours, the rest being dropped.
    const std::pair<int, const char*> cases[] = {{7, "07"},          {59, "59"},          {61, "00:01:01"},
                                                 {309, "00:05:09"},  {3600, "01:00:00"},  {47109, "13:05:09"},
                                                 {86399, "23:59:59"}, {90061, "1d1h"},     {200000, "2d7h"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(PopupBattlePassController::ForMatTimeCounterSeason(seconds), text);
}

TEST(BattlePassPopupTextTest, TheScrollToARowStaysANumberWhenTheListIsNoTallerThanItsView) {
    struct Case {
        float itemHeight, itemY, content, view, v;
    };
    // The result is 1.12 less t, with t held between 0 and 1. In the second case the list can
    // scroll 2600 - 1000 = 1600, and a row at -900 gives t = 0.5. When content is no taller than
    // the view there is nothing to scroll, and the answer is a plain 1.
    const Case cases[] = {
        {200, 100, 2600, 1000, 1.12f},              // above the top: t < 0
        {200, -900, 2600, 1000, 1.12f - 0.5f},      // t = 0.5
        {200, -5000, 2600, 1000, 0.12f},            // beyond the end: t capped at 1
        {200, -100, 1000, 1000, 1},                 // content as tall as the view
        {200, -100, 800, 1000, 1},                  // shorter
    };
    for (const Case& c : cases) {
        const float v = PopupBattlePassController::ScrollTarget(c.itemHeight, c.itemY, c.content, c.view);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_NEAR(v, c.v, 1e-4f);
    }
}

}  // namespace
