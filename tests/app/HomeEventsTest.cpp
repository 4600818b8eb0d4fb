/*
 * Runs the real home scene through the test harness: a test writes saved data, config, the clock
 * and connectivity, loads the screen with Visit or FullVisit, moves simulated time with h.Advance
 * or h.Frames, and then reads which objects are shown and what their texts say. State that the
 * screen judges while loading has to be written before the visit, while state read by a click or a
 * direct call can change afterwards. After a further visit the form is fetched again through
 * Home(). Timed behaviour is bracketed by one check shortly before the moment and one shortly
 * after. Two parameter tables cover the combinations for the events and the offer, and single
 * scenarios cover the rest.
 */
#include <gtest/gtest.h>

#include <string>

#include "HomeFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/GameConst.h"
#include "foundation/OleDate.h"
#include "foundation/VipInfo.h"
#include "challenge/PopupDailyChallenge.h"
#include "meta/PopupRace.h"
#include "meta/PopupTournament.h"
#include "meta/PopupRaceRegist.h"
#include "meta/PopupShopTicket.h"
#include "meta/PopupStarterPack.h"
#include "meta/PopupTournamentRegist.h"
#include "screens/common/PopupShopTicketBase.h"

// The home screen's event buttons, the limited offer, the skip-ads countdowns and the openers of the
// popups that need the network or the home clock.

namespace {

// Prefix for the paths given to h.Click, h.ReadText and h.Find. It ends in a slash, so a child's
// path is appended directly.
const std::string HOME = "HomeCanvas/FormHome/";

// ---- The two live events ----

struct EventCase {
    // Becomes the last part of the generated test's name, so it has to be unique in the table and
    // hold just letters, digits and underscores.
    const char* name;
    int day;  // of January 2026
    // Runs one behind the unlock levels in the config: with the race unlocking at 8, a stored 7
    // shows its button and 6 does not.
    int level;
    // The table fills these members by position, and most are bools, so a reordered or inserted
    // member would silently change what the rows mean.
    bool online = true, canTournament = true;
    bool tourRunning = false, raceRunning = false;
    // Counts from 0 against the three entries of tourStageLevels, so 3 means that no stage is
    // left.
    int tourStage = 0;
    bool raceFinished = false;
    bool endPassed = false;  // the running event's end is now or before
    // The expected results start here; the members above are the inputs.
    bool tourShown = false, raceShown = false;
    bool markerShown = false;  // the running event's end marker
};

class EventButtonsTest : public HomeTest, public testing::WithParamInterface<EventCase> {};

// The tournament on odd days and the race on even days, each from its level, online, while stages or
// the day's race remain; a running event keeps its button on any day, with its end marker once its
// end has come.
TEST_P(EventButtonsTest, ShowByTheDayAndTheRunningEvents) {
    const EventCase c = GetParam();
    // The clock goes first because the end times below are taken from it and the visit picks the
    // event by its day. Noon keeps a one-minute offset away from a change of day.
    h.clock().SetLocal(2026, 1, c.day, 12, 0, 0);
    Config().canTournament = c.canTournament;
    Config().lvUnlockEventTour = 10;
    Config().lvUnlockEventRace = 8;
    Config().tourStageLevels = {3, 5, 7};
    Data().level = c.level;
    Data().isStartTour = c.tourRunning;
    Data().isStartRace = c.raceRunning;
    Data().tourStage = c.tourStage;
    Data().isFinishRace = c.raceFinished;
    const int minute = GameConst::MinuteNow();
    // Tests both sides of the boundary: an end equal to the current minute already counts as
    // passed, and one minute later is still to come. Both events can share the value because no
    // row runs both.
    Data().tourEndTime = Data().raceEndTime = c.endPassed ? minute : minute + 1;
    engine::Reachability::SetOnline(c.online);
    ASSERT_TRUE(Visit());
    FormHome* home = Home();
    EXPECT_EQ(Shown(home->btTournament->gameObject()), c.tourShown);
    EXPECT_EQ(Shown(home->btRace->gameObject()), c.raceShown);
    // The marker is compared just for an event that runs; for an idle one the table states no
    // expectation.
    if (c.tourRunning) {
        EXPECT_EQ(home->cgTourStatus->alpha, c.markerShown ? 1.0f : 0.0f);
    }
    if (c.raceRunning) {
        EXPECT_EQ(home->cgRaceStatus->alpha, c.markerShown ? 1.0f : 0.0f);
    }
    // The event badges mark the events that can be joined.
    EXPECT_EQ(home->icNotiTour->GetComponent<engine::Image>()->enabled(), !c.tourRunning);
    EXPECT_EQ(home->icNotiRace->GetComponent<engine::Image>()->enabled(), !c.raceRunning);
}

// A running event outlasts the conditions for offering it. In running_tournament_offline the day
// is even and the network is off, yet the tournament button stays, while the race button is hidden
// although it is the race's day. In running_race_on_an_odd_day both buttons show: the tournament
// by its day, the race because it runs.
INSTANTIATE_TEST_SUITE_P(
    Days, EventButtonsTest,
    testing::Values(
        EventCase{"odd_day", 15, 12, true, true, false, false, 0, false, false, true, false},
        EventCase{"even_day", 14, 12, true, true, false, false, 0, false, false, false, true},
        EventCase{"race_below_its_level", 14, 6, true, true, false, false, 0, false, false, false, false},
        EventCase{"race_at_its_level", 14, 7, true, true, false, false, 0, false, false, false, true},
        EventCase{"tournament_below_its_level", 15, 8, true, true, false, false, 0, false, false, false, false},
        EventCase{"tournament_at_its_level", 15, 9, true, true, false, false, 0, false, false, true, false},
        EventCase{"all_stages_done", 15, 12, true, true, false, false, 3, false, false, false, false},
        EventCase{"tournament_switched_off", 15, 12, true, false, false, false, 0, false, false, false, false},
        EventCase{"race_finished_today", 14, 12, true, true, false, false, 0, true, false, false, false},
        EventCase{"offline", 15, 12, false, true, false, false, 0, false, false, false, false},
        EventCase{"running_race_on_an_odd_day", 15, 12, true, true, false, true, 0, false, false, true, true, false},
        EventCase{"running_race_past_its_end", 15, 12, true, true, false, true, 0, false, true, true, true, true},
        EventCase{"running_tournament_on_an_even_day", 14, 12, true, true, true, false, 0, false, false, true, true,
                  false},
        EventCase{"running_tournament_offline", 14, 12, false, true, true, false, 0, false, true, true, false, true}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

// A finished race leaves its button as its popup asks and closes the popup half a second later; the
// tournament button opens its registration while none runs and the live popup while one does.
TEST_F(HomeTest, FinishingARaceAndOpeningTheEvents) {
    h.clock().SetLocal(2026, 1, 14, 12, 0, 0);
    Data().level = 12;
    Data().isStartRace = true;
    ASSERT_TRUE(Visit());
    FormHome* home = Home();
    home->OpenPopupRace();
    h.Frames(1);
    engine::Ref<engine::GameObject> race(home->popupRace->popupGO.get());
    ASSERT_TRUE(Shown(race)) << "a running race opens its popup";
    EXPECT_FALSE(Shown(home->popupRaceRegist->popupGO));
    // The flags, the button and the end marker change within this call; the popup's closing is the
    // one delayed part, so the checks on the others need no time to pass.
    home->FinishRace(false);
    EXPECT_TRUE(Data().isFinishRace);
    EXPECT_FALSE(Data().isStartRace);
    EXPECT_FALSE(Shown(home->btRace->gameObject()));
    EXPECT_EQ(home->cgRaceStatus->alpha, 0.0f);
    // The two steps reach 0.3 s and 0.6 s after the finish, on either side of the half second.
    h.Advance(0.3f);
    EXPECT_TRUE(Shown(race)) << "closed half a second later";
    h.Advance(0.3f);
    EXPECT_FALSE(Shown(race));

    // FinishRace has cleared isStartRace, so the same opener now takes its other branch, even
    // though isFinishRace is set.
    home->OpenPopupRace();
    h.Frames(1);
    EXPECT_TRUE(Shown(home->popupRaceRegist->popupGO)) << "no race runs: its registration";
    // An odd day, so that the tournament button is there to be clicked after the new visit.
    h.clock().SetLocal(2026, 1, 15, 12, 0, 0);
    Data().isStartTour = false;
    ASSERT_TRUE(Visit());
    h.Advance(0.5f);
    ASSERT_TRUE(h.Click(HOME + "LeftColumn/Tournament"));
    h.Frames(1);
    EXPECT_TRUE(Shown(Home()->popupTournamentRegist->popupGO));
}

// A finished tournament: its badge is refreshed at once and its popup closed half a second later.
TEST_F(HomeTest, FinishingATournamentRefreshesItsBadgeAndClosesItsPopup) {
    h.clock().SetLocal(2026, 1, 14, 12, 0, 0);
    Data().level = 12;
    Data().isStartTour = true;
    ASSERT_TRUE(Visit());
    FormHome* home = Home();
    EXPECT_FALSE(home->icNotiTour->GetComponent<engine::Image>()->enabled());
    home->OpenPopupTournament();
    h.Frames(1);
    engine::Ref<engine::GameObject> tour(home->popupTournament->popupGO.get());
    ASSERT_TRUE(Shown(tour));
    // Cleared before the call because the badge is the inverse of this flag: if it were still set,
    // the refresh would leave the badge off.
    Data().isStartTour = false;  // the popup's finish claim
    home->FinishTournament(false);
    EXPECT_TRUE(home->icNotiTour->GetComponent<engine::Image>()->enabled());
    h.Advance(0.3f);
    EXPECT_TRUE(Shown(tour));
    h.Advance(0.3f);
    EXPECT_FALSE(Shown(tour));
}

// ---- The limited offer ----

struct OfferCase {
    const char* name;
    bool purchased;     // an offer was claimed before: the first-purchase arm counts
    // Just the arm that matches purchased counts. With purchased true, armNormal alone starts
    // nothing, and with purchased false, armFirstPurchase alone starts nothing.
    bool armNormal, armFirstPurchase;
    double resetInHours;  // when the next window may start (negative: past)
    bool vip;
    bool starts;
};

class LimitedOfferTest : public HomeTest, public testing::WithParamInterface<OfferCase> {};

// A window of 2 hours starts when the level flow has armed it, the last window's reset time is past and
// no VIP pass runs; the next may start 10 hours after this one's start.
TEST_P(LimitedOfferTest, AWindowStartsOnlyWhenArmedAndDue) {
    const OfferCase c = GetParam();
    const engine::DateTime now = engine::Clock::Device().Now();
    Config().isAllowLimitedOffer = true;
    Data().isPurchaseIAP = c.purchased;
    Data().preStartLimitedOffer = c.armNormal;
    Data().preStartLimitedOfferFirstPurchase = c.armFirstPurchase;
    Data().canStartLimitedOffer = false;
    // This value holds a window's end, so 12 hours ago means none is open, and a button that shows
    // must come from a new start.
    Data().newLimitedTest = OleDate::FromDateTime(now.AddHours(-12));
    Data().limitedOfferResetTime = OleDate::FromDateTime(now.AddHours(c.resetInHours));
    // All three begin as taken, so the later check that they are false proves that the start reset
    // them.
    Data().isLimitedOffer1 = Data().isLimitedOffer2 = Data().isLimitedOffer3 = true;
    const int today = GameConst::DaysSince1970(now);
    for (VipInfo& vip : Data().listVipInfo)
        if (vip.viptype == VipType::VIP7) {
            // A pass from today to today + 7 is running; zeros in both fields stand for no pass.
            vip.timeSub = c.vip ? today : 0;
            vip.timeEnd = c.vip ? today + 7 : 0;
        }
    ASSERT_TRUE(Visit());
    h.Advance(3.1f);
    FormHome* home = Home();
    EXPECT_EQ(Shown(home->limitedOfferBtn), c.starts);
    EXPECT_EQ(Config().isOnLimitedOffer, c.starts);
    // A refused start has no new window to measure, so the remaining checks apply to the starting
    // rows alone.
    if (!c.starts) return;
    // The window is measured from the home screen's own clock, not from the device time read
    // above; the one-second tolerance covers the time since the start.
    const engine::DateTime start = home->timeNow;
    EXPECT_NEAR(OleDate::ToDateTime(Data().newLimitedTest).SecondsSince(start), 2 * 3600, 1);
    EXPECT_NEAR(OleDate::ToDateTime(Data().limitedOfferResetTime).SecondsSince(start), 10 * 3600, 1);
    EXPECT_FALSE(Data().isLimitedOffer1 || Data().isLimitedOffer2 || Data().isLimitedOffer3) << "all three offered again";
    EXPECT_FALSE(Data().canStartLimitedOffer) << "the arm is used up";
    EXPECT_FALSE(Data().preStartLimitedOffer || Data().preStartLimitedOfferFirstPurchase);
    // Reads the data last written to storage instead of the live copy, which would look right even
    // if nothing had been saved.
    EXPECT_NEAR(OleDate::ToDateTime(DataManager::instance->LastWritten().newLimitedTest).SecondsSince(start), 2 * 3600, 1)
        << "the window is saved";
    // The first text is already one second down: 2 hours are 7200 s, and 7199 s reads 01:59:59.
    EXPECT_EQ(home->limitedOfferTimeCount->text(), "01:59:59");
}

// Each refused row differs from one of the two starting rows in a single condition, so a failure
// points to the rule that broke. For example, armed_for_first_purchase_only is
// purchased_and_armed_for_it with purchased turned off.
INSTANTIATE_TEST_SUITE_P(
    Arms, LimitedOfferTest,
    testing::Values(OfferCase{"armed", false, true, false, -1, false, true},
                    OfferCase{"not_armed", false, false, false, -1, false, false},
                    OfferCase{"armed_for_first_purchase_only", false, false, true, -1, false, false},
                    OfferCase{"purchased_and_armed_for_it", true, false, true, -1, false, true},
                    OfferCase{"purchased_but_armed_normally", true, true, false, -1, false, false},
                    OfferCase{"reset_not_reached", false, true, false, 1, false, false},
                    OfferCase{"vip_running", false, true, false, -1, true, false}),
    [](const testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

// A window with 2 s left shows 00:00:01, then 00:00:00, then the button goes; one whose three offers are
// taken stays hidden.
TEST_F(HomeTest, TheLimitedOfferCountsDownToItsEndAndHidesWhenAllIsTaken) {
    Config().isAllowLimitedOffer = true;
    Data().isLimitedOffer1 = Data().isLimitedOffer2 = Data().isLimitedOffer3 = false;
    // The half second keeps the count away from a whole-second edge: 2.5 s is counted as 2, and
    // the first text shows one less.
    Data().newLimitedTest = OleDate::FromDateTime(engine::Clock::Device().Now().AddSeconds(2.5));
    // The next start is hours away, so no new window can bring the button back once this one ends.
    Data().limitedOfferResetTime = OleDate::FromDateTime(engine::Clock::Device().Now().AddHours(8));
    ASSERT_TRUE(Visit());
    FormHome* home = Home();
    h.Advance(3.05f);  // the check: 2 s of the window left
    ASSERT_TRUE(Shown(home->limitedOfferBtn));
    EXPECT_EQ(home->limitedOfferTimeCount->text(), "00:00:01");
    // The test has not opened the popup, yet its line already carries the same time as the button.
    EXPECT_EQ(h.ReadText(HOME + "Popups/PopupLimitedOffer/Panel/Body", true), "Ends in 00:00:01") << "the popup's line";
    EXPECT_TRUE(Config().isOnLimitedOffer);
    h.Advance(1.0f);
    EXPECT_EQ(home->limitedOfferTimeCount->text(), "00:00:00");
    EXPECT_TRUE(Shown(home->limitedOfferBtn));
    h.Advance(1.0f);
    EXPECT_FALSE(Shown(home->limitedOfferBtn));
    EXPECT_FALSE(Config().isOnLimitedOffer);

    // The window is open for another hour here, so it is the three taken offers that keep the
    // button hidden.
    Data().isLimitedOffer1 = Data().isLimitedOffer2 = Data().isLimitedOffer3 = true;
    Data().newLimitedTest = OleDate::FromDateTime(engine::Clock::Device().Now().AddHours(1));
    ASSERT_TRUE(Visit());
    h.Advance(3.1f);
    EXPECT_FALSE(Shown(Home()->limitedOfferBtn));
    EXPECT_FALSE(Config().isOnLimitedOffer);
}

// ---- The skip-ads countdowns ----

TEST_F(HomeTest, TheSkipAdsCountdownsEndAsTheirRulesSay) {
    const engine::DateTime now = engine::Clock::Device().Now();
    // Both ends are set to this very moment because the two countdowns treat zero differently: the
    // ad-free one hides immediately, the offer still shows its zero.
    Config().endSkipAdsTime = now;            // no ad-free time left
    Config().endSkipAdsOfferTime = now;       // the offer ends now
    ASSERT_TRUE(Visit());
    FormHome* home = Home();
    EXPECT_FALSE(Shown(home->skipAdsHolder)) << "no time left: hidden at once";
    EXPECT_TRUE(Shown(home->skipAdsOfferHolder)) << "the offer shows 00:00:00 for a second";
    EXPECT_EQ(home->skipAdsOfferTimeCount->text(), "00:00:00");
    h.Advance(1.1f);
    EXPECT_FALSE(Shown(home->skipAdsOfferHolder));

    // 3725.5 s is 1 h 2 min 5.5 s, and the half second is dropped. Calling the check directly
    // starts the countdown without another visit.
    Config().endSkipAdsOfferTime = engine::Clock::Device().Now().AddSeconds(3725.5);
    home->CheckRemainSkipAdsOfferTime();
    h.Frames(1);
    EXPECT_EQ(home->skipAdsOfferTimeCount->text(), "01:02:05");
    // From 3.5 s the text runs through 3, 2, 1 and 0 and the holder goes after about 4 s, so 4.2 s
    // is just past it. A surviving older countdown would still have over an hour left.
    Config().endSkipAdsOfferTime = engine::Clock::Device().Now().AddSeconds(3.5);
    home->CheckRemainSkipAdsOfferTime();  // the offer renewed: one countdown, from the new end
    h.Advance(4.2f);
    EXPECT_FALSE(Shown(home->skipAdsOfferHolder)) << "the older countdown does not keep it up";
    Config().endSkipAdsTime = engine::Clock::Device().Now().AddSeconds(3725.5);
    home->CheckRemainSkipAdsTime();
    h.Frames(1);
    // The hours have no leading zero here, unlike in the offer's text for the same duration.
    EXPECT_EQ(home->skipAdsTimeCount->text(), "1:02:05");
}

// ---- Openers ----

TEST_F(HomeTest, TheShopOpenersAskForTheNetworkAndTheVipOneScrollsToItsCard) {
    ASSERT_TRUE(Visit());
    h.Advance(4.0f);
    FormHome* home = Home();
    auto noInternet = [&] { return Shown(home->popupNoInternet->popupGO); };
    for (const char* button : {"Shop", "RemoveAds", "Vip"}) {
        SCOPED_TRACE(button);
        engine::Reachability::SetOnline(false);
        ASSERT_TRUE(h.Click(HOME + "RightColumn/" + button));
        h.Frames(1);
        EXPECT_TRUE(noInternet());
        EXPECT_FALSE(Shown(home->popupShopTicket->gameObject()));
        // Closed before the next round, so that the next button's check cannot pass on the popup
        // this one opened.
        home->popupNoInternet->Close();
        h.Frames(1);
    }
    engine::Reachability::SetOnline(true);
    ASSERT_TRUE(h.Click(HOME + "RightColumn/Vip"));
    h.Frames(1);
    ASSERT_TRUE(Shown(home->popupShopTicket->gameObject()));
    // The form is cast to the concrete shop to reach its scrollRect. The cast gives null for
    // another type, and the assertion then stops the test before it is used.
    auto* shop = dynamic_cast<PopupShopTicket*>(home->popupShopTicket.get());
    ASSERT_NE(shop, nullptr);
    h.Advance(0.1f);
    EXPECT_NEAR(shop->scrollRect->contentOffset().y, 0, 0.5f) << "the scroll waits a fifth of a second";
    // Brings the total to about 0.25 s, just past the delay. The check after it asks for a clear
    // move from the top, not for an exact position in the layout.
    h.Advance(0.15f);
    EXPECT_GT(shop->scrollRect->contentOffset().y, 100) << "then shows the 30-day card";
}

TEST_F(HomeTest, TheDailyChallengeNeedsItsLevelAndTheHomeClock) {
    Config().dailyChallengeOpenLevel = 5;
    Data().level = 3;
    ASSERT_TRUE(Visit());
    h.Advance(0.5f);
    ASSERT_TRUE(h.Click(HOME + "RightColumn/DailyChallenge"));
    h.Frames(1);
    EXPECT_TRUE(Shown(Home()->dailyChallengeInfor));
    EXPECT_EQ(h.ReadText(HOME + "RightColumn/DailyChallenge/DailyChallengeInfor/Text"), "Unlocks at level 5");
    ASSERT_TRUE(h.Click(HOME + "TopBar/Settings"));
    h.Frames(1);
    EXPECT_FALSE(Shown(Home()->dailyChallengeInfor)) << "an opener clears the bubble";
    EXPECT_TRUE(Shown(h.Find(HOME + "Popups/PopupSetting")));

    // One below the configured 5 is enough, as with the events: the stored level runs one behind
    // the unlock level.
    Data().level = 4;
    ASSERT_TRUE(Visit());
    h.Advance(0.5f);
    ASSERT_TRUE(h.Click(HOME + "RightColumn/DailyChallenge"));
    h.Frames(1);
    EXPECT_TRUE(Shown(Home()->popupDailyChallenge->popupGO));
    EXPECT_FALSE(Shown(Home()->popupNoInternet->popupGO));

    // Without the home clock it asks for a connection.
    server.reset();
    // Together with the server's reset this leaves the home clock no source for the date. The
    // inner quotes are part of the stored setting.
    engine::Settings::Set(platform::HttpNetworkTime::DATE_URL_SETTING, "\"http://127.0.0.1:9/\"");
    engine::SceneManager::LoadScene(static_cast<int>(Scene::Home));
    h.Advance(1.0f);
    // Makes sure the click below meets a screen without its clock. The level still suffices and
    // connectivity was not switched off, so the refusal comes from the clock alone.
    ASSERT_FALSE(Home()->isTakenTime);
    ASSERT_TRUE(h.Click(HOME + "RightColumn/DailyChallenge"));
    h.Frames(1);
    EXPECT_TRUE(Shown(Home()->popupNoInternet->popupGO));
    EXPECT_FALSE(Shown(Home()->popupDailyChallenge->popupGO));
}

}  // namespace

namespace {

// The starter-pack button: nothing once the pack is taken, the no-internet popup offline, the pack online.
TEST_F(HomeTest, TheStarterPackButtonOpensThePackOnlineUntilItIsTaken) {
    struct Case {
        bool taken, online;
        bool pack, noInternet;
    };
    // The rows give taken, online, then the two expected popups. A taken pack wins over the
    // connection: the last row is online and still opens nothing.
    for (const Case& c : {Case{false, true, true, false}, Case{false, false, false, true}, Case{true, true, false, false}}) {
        SCOPED_TRACE(std::string(c.taken ? "taken" : "not taken") + (c.online ? ", online" : ", offline"));
        Data().isStarterPack_WhiteValentine = false;  // the button shows
        Config().canPopDailyReward = false;
        // Without this an automatic pack could satisfy the check below with no help from the
        // click.
        Config().isShownStarterPack = true;  // no automatic pack in this visit
        ASSERT_TRUE(FullVisit());
        // Set after the visit, since a pack taken beforehand would leave no button to click. The
        // click therefore has to read the flag at that moment.
        Data().isStarterPack_WhiteValentine = c.taken;
        engine::Reachability::SetOnline(c.online);
        ASSERT_TRUE(h.Click(HOME + "RightColumn/StarterPack"));
        h.Frames(1);
        EXPECT_EQ(Shown(Home()->popupStarterPack->popupGO), c.pack);
        EXPECT_EQ(Shown(Home()->popupNoInternet->popupGO), c.noInternet);
        // Restored so that the next round's visit starts online.
        engine::Reachability::SetOnline(true);
    }
}

// The skip-ads offer's countdown opens the skip-ads popup.
TEST_F(HomeTest, TheSkipAdsOfferCountdownOpensItsPopup) {
    // Ten minutes leave the countdown, which is itself the button, on screen well past the visit.
    Config().endSkipAdsOfferTime = engine::Clock::Device().Now().AddSeconds(600);
    ASSERT_TRUE(FullVisit());
    ASSERT_TRUE(h.Click(HOME + "SkipAdsOfferHolder"));
    h.Frames(1);
    EXPECT_TRUE(Shown(Home()->popupSkipAds->gameObject()));
}

}  // namespace
