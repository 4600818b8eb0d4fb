/*
 * Plays the booster popup in the headless game scene and checks what it offers, what it charges
 * and what a payment leaves behind. A test loads a level step through the fixture's Play, sets the
 * form, save or config state that picks a price tier or ad state, opens the popup and compares the
 * visible buttons with an expected set. Form state has to be set after Play, because Play replaces
 * the scene and its form with it. Payments are judged by the saved balance, the input block and
 * the waiting-for-a-pick flag. The ad-slot tests at the end move the clock by hand to refill a
 * bank of counted ads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "BoosterFixture.h"
#include "board/UndoManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/game/PopupLose.h"
#include "foundation/UserConfigManager.h"

namespace {

class BoosterPopupTest : public BoosterFixture {
public:
    // The name is used twice in the object path: "Screw" clicks
    // GameCanvas/HUD/Boosters/ScrewSlot/Screw. The click result is handed back so that callers can
    // assert on it, and no time passes here, so they settle the popup themselves before clicking
    // in it.
    testing::AssertionResult TapBooster(const std::string& name) {
        return harness.Click("GameCanvas/HUD/Boosters/" + name + "Slot/" + name);
    }
    // The hint as a player buys it: the pause popup's hint offer opens the booster popup.
    void OpenHintFromPause() {
        // A failed ASSERT in a helper returns from the helper and not from the test, so the caller
        // still checks that the booster popup is showing.
        ASSERT_TRUE(harness.Click("GameCanvas/HUD/TopBar/Pause"));
        // Gives the pause popup time to open before its hint offer is clicked.
        harness.Advance(0.5f, DT);
        ASSERT_TRUE(harness.Click(POPUPS + "PopupPause/Panel/HintOffer/HintCell/SilverTicketClaimBtn"));
        harness.Frames(1, DT);
    }
    void OpenBombRevive() {
        // The lose popup is opened directly with a freshly created bomb object, so no bomb has to
        // go off on the board first.
        Form().OpenPopupLoseByBomb(engine::GameObject::Create("Bomb"));
        harness.Advance(0.5f, DT);
        ASSERT_TRUE(harness.Click(POPUPS + "PopupLoseByBomb/Panel/ReviveBombBtn"));
        harness.Frames(1, DT);
    }
};

using Offer = std::set<std::string>;

// ---- Prices and payment options ----

TEST_F(BoosterPopupTest, EachBoosterOffersItsCurrencyAtItsTierAndTheAdOnlyAtTierOne) {
    struct Case {
        const char* name;
        bool step2;
        std::function<void(BoosterPopupTest&)> open;
        Offer offered;
        const char* price;  // on the currency's button
    };
    // Each factory returns a function holding the tier flags by value, since the factory's own
    // parameters are gone by the time the case runs. The flags are set inside that function
    // because it runs after Play has built the new form.
    auto screw = [](bool twice, bool thrice) {
        return [twice, thrice](BoosterPopupTest& t) {
            t.Form().isScrewTwice = twice;
            t.Form().isScrewThrice = thrice;
            ASSERT_TRUE(t.TapBooster("Screw"));
        };
    };
    // A move is played first so that the board has something to take back when Undo is tapped.
    auto undo = [](bool twice) {
        return [twice](BoosterPopupTest& t) {
            t.MoveByTaps(t.FirstRecordedMove());
            t.Form().isUndoTwice = twice;
            ASSERT_TRUE(t.TapBooster("Undo"));
        };
    };
    // The flags are set before the lose popup opens, as the revive button there leads straight to
    // the booster popup at that tier.
    auto bomb = [](bool twice, bool thrice) {
        return [twice, thrice](BoosterPopupTest& t) {
            t.Form().isReviceBombTwice = twice;
            t.Form().isReviceBombThrice = thrice;
            t.OpenBombRevive();
        };
    };
    // Both flags false is tier one, the twice flag alone is tier two, and both together are tier
    // three. The ad is expected in the tier-one rows and in none of the dearer ones.
    const Case cases[] = {
        {"replay",
         true,
         [](BoosterPopupTest& t) { ASSERT_TRUE(t.TapBooster("Replay")); },
         {"SilverTicketClaimBtn", "AdsClaimBtn"},
         "1"},
        {"hint",
         false,
         [](BoosterPopupTest& t) { t.OpenHintFromPause(); },
         {"SilverTicketClaimBtn", "AdsClaimBtn"},
         "1"},
        {"unscrew 1", false, screw(false, false), {"TicketClaimBtn", "AdsClaimBtn"}, "1"},
        {"unscrew 2", false, screw(true, false), {"TicketTwiceClaimBtn"}, "2"},
        {"unscrew 3", false, screw(true, true), {"TicketThriceClaimBtn"}, "3"},
        {"undo 1", false, undo(false), {"SilverTicketClaimBtn", "AdsClaimBtn"}, "1"},
        {"undo 2", false, undo(true), {"SilverTicketTwiceClaimBtn"}, "2"},
        {"bomb 1", true, bomb(false, false), {"SilverTicketClaimBtn", "AdsClaimBtn"}, "1"},
        {"bomb 2", true, bomb(true, false), {"SilverTicketTwiceClaimBtn"}, "2"},
        {"bomb 3", true, bomb(true, true), {"SilverTicketThriceClaimBtn"}, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading for each case puts both balances back to 20 and drops the tier flags of the
        // case before.
        Play(1, c.step2);
        // At zero the share is not due; otherwise ShareClaimBtn would stand where the table
        // expects AdsClaimBtn.
        Save().rewardShareCount = 0;
        c.open(*this);
        Settle();
        ASSERT_TRUE(Shown("PopupBooster"));
        // The whole set is compared, so an extra button fails the case just as a missing one does.
        EXPECT_EQ(Offered(), c.offered);
        // The name filter matches both currencies, as "SilverTicketClaimBtn" contains "Ticket"
        // too, and skips the ad button, whose price is not checked.
        for (const std::string& button : c.offered)
            if (button.find("Ticket") != std::string::npos) {
                EXPECT_EQ(harness.ReadText(ROW + button + "/Price"), c.price);
            }
    }
}

TEST_F(BoosterPopupTest, TheShareTakesThePlaceOfTheAdAndSkipAdsTimeMakesTierOneFree) {
    struct Case {
        const char* name;
        int shares;  // rewarded ads watched since the last share
        bool skipAds;
        Offer offered;
    };
    Play(1, false);
    // The limit is read from the config so the cases sit on either side of it whatever its value,
    // and the check below keeps capping - 1 from going negative.
    const int capping = Config().shareCapping;
    ASSERT_GT(capping, 0);
    // A due share wins over skip-ads time: the third row still shows the share and the ticket
    // price, and the free button appears once the count is one below the limit.
    const Case cases[] = {
        {"share not due", capping - 1, false, {"TicketClaimBtn", "AdsClaimBtn"}},
        {"share due", capping, false, {"TicketClaimBtn", "ShareClaimBtn"}},
        {"share due in skip-ads time", capping, true, {"TicketClaimBtn", "ShareClaimBtn"}},
        {"skip-ads time", capping - 1, true, {"SkipAdsHolder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Save().rewardShareCount = c.shares;
        Config().canSkipAds = c.skipAds;
        ASSERT_TRUE(TapBooster("Screw"));
        Settle();
        EXPECT_EQ(Offered(), c.offered);
        // Closing without paying leaves the unscrew at tier one for the next case.
        ASSERT_TRUE(harness.Click(BOOSTER + "Close"));
        harness.Frames(1, DT);
    }
    // A tier-2 price is paid in tickets whatever the share or skip-ads state.
    Form().isScrewTwice = true;
    // The last case left skip-ads time on and the share one short of due, the very state that made
    // tier one free, yet tier two shows its ticket price alone.
    ASSERT_TRUE(TapBooster("Screw"));
    Settle();
    EXPECT_EQ(Offered(), Offer{"TicketTwiceClaimBtn"});
    Config().canSkipAds = false;
}

// ---- Paying ----

TEST_F(BoosterPopupTest, PayingExactlyTheBalanceUsesTheBoosterAndOneShortOpensTheShopAndComesBack) {
    Play(1, false, 2);
    Form().isScrewTwice = true;  // the second unscrew of the step: 2 tickets
    ASSERT_TRUE(TapBooster("Screw"));
    Settle();
    ASSERT_TRUE(Pay("TicketTwiceClaimBtn"));
    EXPECT_EQ(Save().ticket, 0);
    EXPECT_TRUE(GamePlay::instance->isDeleteScrew) << "the unscrew waits for its pick";
    EXPECT_FALSE(Shown("PopupBooster"));
    // Stands in for the player's pick: the flag is cleared and the form told that the screw is
    // gone. No tier flag is set after this, so the price of 3 that follows comes from the form's
    // own count of unscrews.
    GamePlay::instance->isDeleteScrew = false;
    Form().RemoveScrew();
    harness.Advance(0.5f, DT);

    // The third costs 3; with 2 the shop opens and nothing is charged.
    Save().ticket = 2;
    ASSERT_TRUE(TapBooster("Screw"));
    Settle();
    ASSERT_TRUE(harness.Click(ROW + "TicketThriceClaimBtn"));
    harness.Advance(0.6f, DT);
    EXPECT_EQ(Save().ticket, 2);
    EXPECT_FALSE(GamePlay::instance->isDeleteScrew);
    EXPECT_FALSE(Shown("PopupBooster"));
    ASSERT_TRUE(Shown("PopupShopTicket"));
    // The board stays blocked while the shop covers it, even though the booster popup has closed.
    EXPECT_TRUE(Form().isBlockPlay);

    // Tickets bought in the shop; closing it brings the booster popup back with the new balance.
    Save().ticket = 5;
    ASSERT_TRUE(harness.Click(POPUPS + "PopupShopTicket/Panel/Close"));
    harness.Advance(0.5f, DT);
    ASSERT_TRUE(Shown("PopupBooster"));
    EXPECT_EQ(harness.ReadText(BOOSTER + "TicketHolder/Value"), "5");
    EXPECT_EQ(Offered(), Offer{"TicketThriceClaimBtn"});
    EXPECT_TRUE(Form().isBlockPlay);
    ASSERT_TRUE(Pay("TicketThriceClaimBtn"));
    // 5 tickets less the price of 3 leaves 2.
    EXPECT_EQ(Save().ticket, 2);
    EXPECT_TRUE(GamePlay::instance->isDeleteScrew);
    EXPECT_FALSE(Active(Form().screwGO)) << "the third unscrew of a step is the last";
}

TEST_F(BoosterPopupTest, ThePaidBoosterWaitsHalfASecondWithInputBlocked) {
    Play(1, false);
    ASSERT_TRUE(TapBooster("Screw"));
    Settle();
    ASSERT_TRUE(harness.Click(ROW + "TicketClaimBtn"));
    // The two checks lie on either side of the half second: 0.3 s after the click the ticket is
    // gone but the booster has not started, and at 0.6 s it has. Pay's default settle time of 0.6
    // s covers the same wait.
    harness.Advance(0.3f, DT);
    EXPECT_EQ(Save().ticket, 19) << "charged at once";
    EXPECT_TRUE(UIManager::IsInputBlocked());
    EXPECT_FALSE(GamePlay::instance->isDeleteScrew);
    EXPECT_TRUE(Shown("PopupBooster"));
    harness.Advance(0.3f, DT);
    EXPECT_FALSE(UIManager::IsInputBlocked());
    EXPECT_TRUE(GamePlay::instance->isDeleteScrew);
}

TEST_F(BoosterPopupTest, AFailedAdChargesNothingAndLetsInputGo) {
    // The ad now stays on screen until the test ends it with FinishShow, which lets the state
    // during the ad be checked.
    mediation->autoFinish = false;
    Play(1, false);
    harness.Advance(1.0f, DT);  // the rewarded ad has loaded
    // Taken after loading, so the later check measures just the ad asked for here.
    const int day = Save().adsCountInToday;
    ASSERT_TRUE(TapBooster("Screw"));
    Settle();
    ASSERT_TRUE(harness.Click(ROW + "AdsClaimBtn"));
    harness.Frames(2, DT);
    ASSERT_TRUE(mediation->IsShowing());
    EXPECT_EQ(Count("rewarded|screw_ingame"), 1);
    EXPECT_TRUE(UIManager::IsInputBlocked());
    ASSERT_TRUE(mediation->FinishShow(false));  // closed before the end
    harness.Advance(0.5f, DT);
    EXPECT_FALSE(UIManager::IsInputBlocked());
    EXPECT_FALSE(GamePlay::instance->isDeleteScrew);
    EXPECT_EQ(Save().ticket, 20);
    EXPECT_TRUE(Shown("PopupBooster")) << "the popup stays for another choice";
    EXPECT_EQ(Save().adsCountInToday, day + 1) << "an uncounted ad asked for still counts towards the day";
    EXPECT_EQ(Count("booster_spend"), 0);
    ASSERT_TRUE(harness.Click(BOOSTER + "Close"));
    harness.Frames(1, DT);
    // Closing the popup without a purchase hands the board back and sets the level countdown
    // running again.
    EXPECT_FALSE(Form().isBlockPlay);
    EXPECT_TRUE(Form().countTween.IsPlaying());
}

TEST_F(BoosterPopupTest, AFailedShareChargesNothingAndAShareUsesTheBooster) {
    Play(1, false);
    // Brings the share due, so that its button takes the place of the ad.
    Save().rewardShareCount = Config().shareCapping;
    // The queued result serves the first request; the second finds the queue empty and is expected
    // to go through. The popup stays open after the cancelled share, so the button can be pressed
    // again without reopening it.
    share->QueueResult(platform::ShareResult::Cancelled);
    ASSERT_TRUE(TapBooster("Screw"));
    Settle();
    ASSERT_TRUE(Pay("ShareClaimBtn"));
    EXPECT_FALSE(UIManager::IsInputBlocked());
    EXPECT_FALSE(GamePlay::instance->isDeleteScrew);
    EXPECT_EQ(Save().ticket, 20);
    EXPECT_EQ(Count("share_spend"), 0);
    ASSERT_TRUE(Pay("ShareClaimBtn"));
    EXPECT_TRUE(GamePlay::instance->isDeleteScrew);
    EXPECT_EQ(Save().ticket, 20);
    EXPECT_EQ(Save().rewardShareCount, 0) << "a share starts the count again";
    // The share is reported before the booster it paid for, and the cancelled attempt adds no
    // event of its own.
    EXPECT_EQ(Matching({"share_spend", "booster_spend"}),
              (std::vector<std::string>{"share_spend|screw_ingame|2|1", "booster_spend|screw|2|1"}));
    EXPECT_EQ(share->Requests().size(), 2u);
}

// ---- Extra-hole options for new players ----

TEST_F(BoosterPopupTest, NewPlayersAreOfferedTheExtraHoleAsTheirGroupSays) {
    struct Case {
        UserConfigManager::UserType user;
        int action;
        int level;  // against the group's step level 5
        bool skipAds;
        Offer options;  // of the new players' row; empty: the ordinary row
        bool ticketGroup;
    };
    // With the step level at 5, actions 3 and 4 start with one option at level 0 and show both at
    // level 6. Actions 1 and 2 give a single option, while an old user, skip-ads time or action 7
    // falls back to the ordinary row. The ticketGroup value is read just for rows that list
    // options.
    const Case cases[] = {
        {UserConfigManager::UserType::OldUser, 1, 0, false, {}, true},
        {UserConfigManager::UserType::NewUser, 1, 0, false, {"AdsHoleConfig"}, false},
        {UserConfigManager::UserType::NewUser, 2, 0, false, {"TicketHoleConfig"}, true},
        {UserConfigManager::UserType::NewUser, 3, 0, false, {"TicketHoleConfig"}, true},
        {UserConfigManager::UserType::NewUser, 3, 6, false, {"AdsHoleConfig", "TicketHoleConfig"}, true},
        {UserConfigManager::UserType::NewUser, 4, 0, false, {"AdsHoleConfig"}, false},
        {UserConfigManager::UserType::NewUser, 4, 6, false, {"AdsHoleConfig", "TicketHoleConfig"}, true},
        {UserConfigManager::UserType::NewUser, 2, 0, true, {}, true},
        {UserConfigManager::UserType::NewUser, 7, 0, false, {}, true},
    };
    Play(1, false);
    UserConfigManager* user = UserConfigManager::Instance.get();
    user->userHoleConfigData.levelNextStep = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE("action " + std::to_string(c.action) + " level " + std::to_string(c.level));
        user->userType = c.user;
        user->userHoleConfigData.actionID = c.action;
        // The level changes in the save alone and the board is not reloaded, since the offer looks
        // it up when it opens.
        Save().level = c.level;
        Save().rewardShareCount = 0;
        Config().canSkipAds = c.skipAds;
        // The popup is opened through the form instead of a HUD tap, so every case starts from the
        // same request.
        Form().RequireOnce();
        Form().OfferBooster(3, false);
        Settle();
        Offer options;
        for (const char* name : {"AdsHoleConfig", "TicketHoleConfig"})
            if (Active(harness.Find(BOOSTER + "HoleConfig/" + name))) options.insert(name);
        EXPECT_EQ(options, c.options);
        // A new user in skip-ads time also has no extra options, but gets the free button, which
        // is checked on its own below.
        if (c.options.empty() && !(c.user == UserConfigManager::UserType::NewUser && c.skipAds)) {
            EXPECT_FALSE(Offered().empty()) << "the ordinary offer";
        }
        if (c.user == UserConfigManager::UserType::NewUser && c.skipAds) {
            EXPECT_EQ(Offered(), Offer{"SkipAdsHolder"});
        }
        if (!c.options.empty()) {
            EXPECT_TRUE(Offered().empty()) << "in place of the ordinary row";
            EXPECT_EQ(Active(harness.Find(BOOSTER + "TicketHolder")), c.ticketGroup);
        }
        ASSERT_TRUE(harness.Click(BOOSTER + "Close"));
        harness.Frames(1, DT);
    }
    Config().canSkipAds = false;
}

// ---- The day's ad slots ----

TEST(BoosterAdSlotsFormat, RefillCountdownText) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Minutes are not carried into hours, so 3600 seconds reads "60:00", and a negative time is
    // held at "00:00".
    for (const Case& c : {Case{0, "00:00"}, Case{9, "00:09"}, Case{59, "00:59"}, Case{61, "01:01"}, Case{600, "10:00"},
                          Case{3600, "60:00"}, Case{-5, "00:00"}})
        EXPECT_EQ(PopupBooster::ConvertIntToTime(c.seconds), c.text) << c.seconds;
}

class AdSlotsTest : public BoosterPopupTest {
public:
    void SetUp() override {
        // The base set-up starts the game, and Play then loads the level; the config and save
        // values below are written last so that loading cannot disturb them.
        BoosterPopupTest::SetUp();
        Play(1, false);
        Config().allowCountAds = true;
        Save().rewardShareCount = 0;
        Save().adsDayReset = 0;
        Save().adsCountInToday = 0;
        Save().rewardSkipAdsCountTarget = 1000;  // no skip-ads offer after the ads
    }
    // Opens the unscrew offer and reads the ad buttons: the plain ad, or the counted one with its slots and
    // refill countdown ("" when the countdown is hidden).
    std::string Open() {
        Save().rewardShareCount = 0;  // the share, which would take the ad's place, is not due
        Form().RequireOnce();
        Form().OfferBooster(2, false);
        // A single frame is enough to read the texts and leaves the countdown at its starting
        // value. Callers that go on to click a button call Settle first.
        harness.Frames(1, DT);
        if (Active(harness.Find(ROW + "AdsClaimBtn"))) return "ad";
        if (!Active(harness.Find(ROW + "AdsClaimCountBtn"))) return "none";
        // The countdown is added after a space, so a bank with room reads like "2/3 09:30" and a
        // full one just "3/3".
        const std::string refill = Active(harness.Find(ROW + "AdsClaimCountBtn/AdsClaimTimeHolder"))
                                       ? " " + harness.ReadText(ROW + "AdsClaimCountBtn/AdsClaimTimeHolder/CountTime")
                                       : "";
        return harness.ReadText(ROW + "AdsClaimCountBtn/Progress/Value") + refill;
    }
    void CloseIt() {
        // Calls the popup directly, so it need not have finished its pop-in as a click on its
        // button would require.
        Booster().Close();
        harness.Frames(1, DT);
    }
    // Watches the plain ad to the end (the unscrew then waits for its pick, which is cancelled).
    void WatchPlainAd() {
        // Guards against a run in which the free ads are already used up, where the click below
        // would miss its button.
        ASSERT_EQ(Open(), "ad");
        Settle();
        ASSERT_TRUE(Pay("AdsClaimBtn", 0.5f));
        // Ends the waiting unscrew without a pick, so the next offer starts from an idle board.
        GamePlay::instance->isDeleteScrew = false;
        Form().RemoveScrew();
        harness.Advance(0.3f, DT);
    }
};

TEST_F(AdSlotsTest, ThreeFreeAdsADayThenABankThatRefillsEveryTenMinutes) {
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        WatchPlainAd();
    }
    EXPECT_EQ(Save().adsCountInToday, 3);
    EXPECT_EQ(Open(), "0/3 10:00") << "the bank starts empty";
    harness.Advance(2.0f, DT);
    EXPECT_EQ(harness.ReadText(ROW + "AdsClaimCountBtn/AdsClaimTimeHolder/CountTime"), "09:58");
    CloseIt();
    // 600 seconds is one full refill period: one slot is added and the countdown starts over at
    // 10:00.
    harness.AdvanceClock(600);
    EXPECT_EQ(Open(), "1/3 10:00");
    CloseIt();
    // Mended: opening again adds nothing for the period already counted.
    EXPECT_EQ(Open(), "1/3 10:00");
    CloseIt();
    // 1500 seconds holds two full periods, which take the bank from 1 to 3. The remaining 300
    // seconds are not carried over, as a full bank has no refill running.
    harness.AdvanceClock(1500);
    EXPECT_EQ(Open(), "3/3") << "full: no countdown";
    CloseIt();
    harness.AdvanceClock(7200);
    EXPECT_EQ(Open(), "3/3") << "never beyond the bank's size";

    // A counted ad from a full bank starts the refill at that moment.
    Settle();
    ClearEvents();
    ASSERT_TRUE(Pay("AdsClaimCountBtn", 0.5f));
    EXPECT_EQ(Count("rewarded|screw_ingame"), 1);
    EXPECT_EQ(Save().adsStartNumCount, 2);
    GamePlay::instance->isDeleteScrew = false;
    Form().RemoveScrew();
    harness.Advance(0.3f, DT);
    harness.AdvanceClock(30);
    // 30 seconds into the new period leaves 570, or 09:30. Had the time spent full counted, the
    // slot would have been back at once.
    EXPECT_EQ(Open(), "2/3 09:30");
    CloseIt();

    // The first opening of the next game day offers the plain ad again.
    harness.AdvanceClock(24 * 3600.0);
    EXPECT_EQ(Open(), "ad");
    // The new day also clears the day's count, so the three free ads start again.
    EXPECT_EQ(Save().adsCountInToday, 0);
}

TEST_F(AdSlotsTest, TheCountdownRefillsASlotWhileThePopupShows) {
    for (int i = 0; i < 3; ++i) WatchPlainAd();
    EXPECT_EQ(Open(), "0/3 10:00");
    // The popup stays open for 601 seconds in half-second steps, so the refill has to come from
    // its running countdown: 600 seconds earn a slot and the last one brings the new period to
    // 09:59.
    harness.Advance(601.0f, 0.5f);
    EXPECT_EQ(harness.ReadText(ROW + "AdsClaimCountBtn/Progress/Value"), "1/3");
    EXPECT_EQ(harness.ReadText(ROW + "AdsClaimCountBtn/AdsClaimTimeHolder/CountTime"), "09:59");
    // The slot is stored in the save as well as shown.
    EXPECT_EQ(Save().adsStartNumCount, 1);
}

TEST_F(AdSlotsTest, AClockSetBackNeitherTakesSlotsAwayNorGivesAny) {
    for (int i = 0; i < 3; ++i) WatchPlainAd();
    harness.AdvanceClock(700);
    // The popup was not opened between the third ad and the clock change, so the refill was
    // already running before this first look. 700 seconds is one slot plus 100 seconds of the next
    // period, leaving 500, or 08:20.
    EXPECT_EQ(Open(), "1/3 08:20");
    CloseIt();
    // The stored start of the refill now lies in the future, so the elapsed time is negative; the
    // bank must keep its one slot and not count backwards.
    harness.AdvanceClock(-3 * 3600.0);  // the device clock goes back three hours
    const std::string back = Open();
    EXPECT_EQ(back, "1/3 10:00") << "the refill starts again from now";
    EXPECT_GE(Save().adsStartNumCount, 0);
    CloseIt();
    harness.AdvanceClock(600);
    // A full period after the restart earns the second slot, so the refill does not wait for the
    // clock to catch up with its old time.
    EXPECT_EQ(Open(), "2/3 10:00");
}

TEST_F(AdSlotsTest, AFailedCountedAdGivesItsSlotBack) {
    for (int i = 0; i < 3; ++i) WatchPlainAd();
    harness.AdvanceClock(1200);
    // Switched off after the three plain ads, which rely on finishing by themselves.
    mediation->autoFinish = false;
    ASSERT_EQ(Open(), "2/3 10:00");
    Settle();
    ASSERT_TRUE(harness.Click(ROW + "AdsClaimCountBtn"));
    harness.Frames(2, DT);
    ASSERT_TRUE(mediation->IsShowing());
    // The slot is taken when the ad starts, 2 down to 1, and not when it ends.
    EXPECT_EQ(Save().adsStartNumCount, 1);
    ASSERT_TRUE(mediation->FinishShow(false));
    harness.Advance(0.5f, DT);
    EXPECT_EQ(Save().adsStartNumCount, 2) << "mended: the slot comes back";
    EXPECT_FALSE(UIManager::IsInputBlocked());
    EXPECT_FALSE(GamePlay::instance->isDeleteScrew);
    // The open popup shows the returned slot without being closed and opened again.
    EXPECT_EQ(harness.ReadText(ROW + "AdsClaimCountBtn/Progress/Value"), "2/3");
}

}  // namespace
