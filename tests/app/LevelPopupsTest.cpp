/*
 * Taps through the pause popup and the start-booster panel in a running game and checks what they
 * leave behind. The effects are read from state the popups share with the game: the form's
 * count-down and block flag, the board's own block flag, the player's record, the booster manager
 * and the logged events. Pause tests start a level and then call OpenPause. Panel tests call Rule
 * first and then PlayLevelSevenStepTwo, since the panel opens by the rule in force when the step
 * starts. Time is moved on by hand, so the waits decide which side of a delay a check falls on.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "BoosterFixture.h"
#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/common/SwipeController.h"
#include "screens/game/PopupPause.h"

namespace {

// The pause popup and the start-booster panel of step 2, in the game as a player meets them.
class LevelPopupsTest : public BoosterFixture {
public:
    const std::string PAUSE = POPUPS + "PopupPause/Panel/";
    const std::string PANEL = POPUPS + "PopupStartBooster/Panel/";

    void OpenPause() {
        ASSERT_TRUE(harness.Click("GameCanvas/HUD/TopBar/Pause"));
        harness.Advance(0.4f, DT);
        ASSERT_TRUE(Shown("PopupPause"));
    }
    // The silver-ticket balance in the stored record.
    int StoredSilver() {
        // Reads the saved text and not the live record, so a match proves that the balance was
        // written. Parsing is told not to throw: missing or broken text gives a value that is no
        // object, and the result is -1, which no real balance equals.
        const std::string text = engine::PlayerPrefs::GetString(DataManager::DATA_SAVED, "");
        auto record = nlohmann::json::parse(text, nullptr, false);
        return record.is_object() && record.contains("silverTicket") ? record["silverTicket"].get<int>() : -1;
    }
    void Rule(int timeClose) {
        auto& rule = UserConfigManager::Instance->boosterConfigData;
        rule.status = 1;
        // Levels are zero-based, so 6 is level 7, the one PlayLevelSevenStepTwo starts.
        rule.levelRequest = 6;
        rule.timeClose = timeClose;
    }
    // Step 2 of level 7, up to the moment the panel opens (0.5 s after the step starts).
    void PlayLevelSevenStepTwo(int silver = 3) {
        Play(6, true, 20, silver);
        ASSERT_TRUE(Shown("PopupStartBooster"));
        EXPECT_FALSE(Shown("PopupWarning")) << "the panel takes the warning's place";
        EXPECT_TRUE(Form().isBlockPlay);
        EXPECT_FALSE(Form().countTween.IsActive()) << "the count-down waits for the panel";
    }
    std::string Line() { return harness.ReadText(PANEL + "BtnClose/Label"); }
};

// ---- Pause ----

TEST_F(LevelPopupsTest, RetryAndHomeShowAnInterstitialOnlyPastLevelFourAndOutsideTheCapping) {
    // One tap on Retry or Home, with the state it is made in and the ad and scene expected after
    // it.
    struct Case {
        const char* name;
        const char* button;
        int level;
        bool step2;
        double sinceLastAd;  // seconds since the last interstitial
        bool skipAds;
        const char* interstitial;  // "" when none
        int scene;                 // 1 home, 2 game
    };
    const Case cases[] = {
        {"retry on level 4", "Retry", 3, false, 1000, false, "", 2},
        {"retry on level 5", "Retry", 4, false, 1000, false, "retry", 2},
        {"retry in step 2", "Retry", 4, true, 1000, false, "retry", 2},
        {"retry within the capping", "Retry", 4, false, 10, false, "", 2},
        {"retry in skip-ads time", "Retry", 4, false, 1000, true, "", 2},
        {"home on level 4", "Home", 3, false, 1000, false, "", 1},
        {"home on level 5", "Home", 4, false, 1000, false, "back_home", 1},
        {"home within the capping", "Home", 4, false, 10, false, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(c.level, c.step2);
        harness.Advance(1.0f, DT);  // the interstitial has loaded
        const engine::DateTime now = engine::Clock::Device().Now();
        // The last ad is moved back in time instead of waiting: 1000 s lies outside the capping
        // and 10 s inside it.
        Config().lastInterCapping = now.AddSeconds(-c.sinceLastAd);
        Config().canSkipAds = c.skipAds;
        OpenPause();
        // Cleared after the popup is open, so the counts below cover the tap on the button alone.
        ClearEvents();
        engine::Ref<engine::GameObject> step(harness.Find("GameCanvas"));
        ASSERT_TRUE(harness.Click(PAUSE + c.button));
        harness.Frames(1, DT);
        EXPECT_FALSE(Save().isNextLevel) << "the level starts again at step 1";
        // The event carries the level as players count it, then the step: index 4 in step 2 is
        // logged as level_fail|5|2.
        EXPECT_EQ(Count(std::string("level_fail|") + std::to_string(c.level + 1) + (c.step2 ? "|2" : "|1")), 1);
        // One side is made a std::string so that the texts are compared and not the pointers.
        EXPECT_NE(Events().front().find(c.button == std::string("Retry") ? "|retry" : "|back_home"), std::string::npos)
            << Events().front();
        // Gives the scene change at most 60 rounds of 0.1 s, so a load that never comes fails the
        // checks below instead of hanging.
        for (int i = 0; i < 60 && (step || !harness.Find("GameCanvas")); ++i) harness.Advance(0.1f, DT);
        EXPECT_EQ(Count("interstitial|"), c.interstitial[0] ? 1 : 0);
        if (c.interstitial[0]) {
            EXPECT_EQ(Count(std::string("interstitial|") + c.interstitial), 1);
            // The stamp was set to a time before now, so a difference of zero or more means that
            // showing the ad wrote a new one.
            EXPECT_GE(Config().lastInterCapping.SecondsSince(now), 0) << "the capping starts again";
        }
        if (c.scene == 1) {
            EXPECT_NE(harness.Find("HomeCanvas"), nullptr);
            harness.Advance(1.0f, DT);
            // Home has left the game scene, so it is loaded again for the next case to start from.
            engine::SceneManager::LoadScene(2);
            harness.Frames(2, DT);
        } else {
            EXPECT_FALSE(step);
        }
        // The next case plays for a second before it sets its own value, so the flag must not
        // carry over.
        Config().canSkipAds = false;
    }
}

TEST_F(LevelPopupsTest, ClosingThePauseResumesAtOnceAndOpensTheBoardAFifthOfASecondLater) {
    Play(1, false);
    // A hole known to react to a tap. The same hole is tapped twice below, so time is the one
    // thing that differs between the ignored tap and the accepted one.
    const BoardHint::Move move = FirstRecordedMove();
    OpenPause();
    EXPECT_FALSE(Form().countTween.IsPlaying());
    EXPECT_TRUE(GamePlay::instance->blockPlay);
    ASSERT_TRUE(harness.Click(PAUSE + "Continue"));
    harness.Frames(1, DT);
    // Closing works in two stages: the count-down runs again after one frame, while the board
    // stays blocked for 0.2 s more.
    EXPECT_TRUE(Form().countTween.IsPlaying());
    TapHole(move.fromHole);
    EXPECT_FALSE(GamePlay::instance->isClick) << "a tap within 0.2 s is ignored";
    harness.Advance(0.2f, DT);
    EXPECT_FALSE(Form().isBlockPlay);
    TapHole(move.fromHole);
    EXPECT_TRUE(GamePlay::instance->isClick);
}

TEST_F(LevelPopupsTest, APopupOpenedJustAfterThePauseClosesKeepsTheBoard) {
    Play(1, false);
    OpenPause();
    ASSERT_TRUE(harness.Click(PAUSE + "Continue"));
    harness.Frames(1, DT);
    Form().OpenPopupLose();  // time runs out within the 0.2 s
    // Runs well past the 0.2 s at which the closed pause would open the board, so that release has
    // had its chance to undo the new popup's block.
    harness.Advance(0.5f, DT);
    ASSERT_TRUE(Shown("PopupLose"));
    EXPECT_TRUE(Form().isBlockPlay) << "mended: the lose popup keeps the board";
    EXPECT_TRUE(GamePlay::instance->blockPlay);
}

TEST_F(LevelPopupsTest, ThePauseOffersTheHintUntilItIsBought) {
    Play(1, false);
    OpenPause();
    EXPECT_TRUE(Active(harness.Find(PAUSE + "HintOffer")));
    EXPECT_TRUE(Active(harness.Find(PAUSE + "HintOffer/HintCell/SilverTicketClaimBtn")));
    // This button takes no payment itself. It swaps the pause for the booster popup, and the
    // ticket is paid there.
    ASSERT_TRUE(harness.Click(PAUSE + "HintOffer/HintCell/SilverTicketClaimBtn"));
    harness.Frames(1, DT);
    EXPECT_FALSE(Shown("PopupPause"));
    ASSERT_TRUE(Shown("PopupBooster"));
    EXPECT_FALSE(Form().countTween.IsPlaying()) << "the count-down stays paused";
    Settle();
    ASSERT_TRUE(Pay("SilverTicketClaimBtn"));
    ASSERT_TRUE(Shown("PopupHint"));
    ASSERT_TRUE(harness.Click(POPUPS + "PopupHint/Panel/Close"));
    harness.Advance(0.5f, DT);
    // The pause is opened a second time in the same step, because the offer is judged anew on
    // opening.
    OpenPause();
    EXPECT_FALSE(Active(harness.Find(PAUSE + "HintOffer"))) << "the hint of this step is bought";
}

TEST_F(LevelPopupsTest, TheTipsPageOneByOneAndStopAtTheEnds) {
    Play(1, false);
    OpenPause();
    const std::string tips = PAUSE + "Tips/";
    // Read afresh on every call, so each check sees the page after the last tap or swipe. Pages
    // count from 1 and there are three.
    auto page = [&] { return Form().popupPause->tips->currentPage; };
    EXPECT_EQ(page(), 1);
    // The helper returns the reason a button cannot be tapped and an empty text when it can, so a
    // non-empty answer means the button is blocked.
    EXPECT_NE(harness.WhyNotClickable(harness.Get<engine::Button>(tips + "Prev")), "") << "no page before the first";
    for (int expected : {2, 3}) {
        ASSERT_TRUE(harness.Click(tips + "Next"));
        harness.Advance(0.4f, DT);
        EXPECT_EQ(page(), expected);
    }
    EXPECT_NE(harness.WhyNotClickable(harness.Get<engine::Button>(tips + "Next")), "") << "no page after the last";
    // A swipe to the right goes back one page.
    const engine::Vector2 centre = harness.ScreenCentre(tips + "Pages");
    // Drags 500 units to the right through the middle of the pages, which leads from page 3 back
    // to 2.
    harness.Drag({centre.x - 250, centre.y}, {centre.x + 250, centre.y});
    harness.Advance(0.4f, DT);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(harness.ReadText(tips + "Pages/Strip/Tip2"),
              "A hole under a plate takes a screw only if the plate has a hole right there.");
}

// ---- The start-booster panel ----

TEST_F(LevelPopupsTest, ThePanelPlaysThroughOnStepTwoOfLevelSevenAndClosesItself) {
    // The configured closing time and the seconds the ring really runs for it.
    struct Case {
        int timeClose;
        int ring;  // seconds the ring runs
    };
    // A closing time under five seconds is raised: 3 gives a ring of 5, while 8 and 10 are used as
    // they are.
    for (const Case& c : {Case{8, 8}, Case{3, 5}, Case{10, 10}}) {
        SCOPED_TRACE(c.timeClose);
        Rule(c.timeClose);
        PlayLevelSevenStepTwo();
        EXPECT_FALSE(Active(harness.Find(PANEL + "BtnClose"))) << "the close button comes after the show";
        harness.Advance(2.6f, DT);
        ASSERT_TRUE(Active(harness.Find(PANEL + "BtnClose")));
        EXPECT_EQ(Line(), "Tap to close (" + std::to_string(c.ring) + ")");
        // Stops half a second short of the ring's end and then steps over it. For a ring of 8 that
        // is 7.5 s with the panel still open, and 8.3 s with it closed.
        harness.Advance(static_cast<float>(c.ring) - 0.5f, DT);
        EXPECT_TRUE(Shown("PopupStartBooster")) << "still counting";
        harness.Advance(0.8f, DT);
        EXPECT_FALSE(Shown("PopupStartBooster"));
        EXPECT_FALSE(Form().isBlockPlay);
        EXPECT_FALSE(GamePlay::instance->blockPlay);
        EXPECT_TRUE(Form().countTween.IsPlaying());
        // The count-down is already running, so a second of tolerance covers what has passed.
        EXPECT_NEAR(Form().currentDuration, Form().timePerLevel, 1) << "nothing bought: no bonus";
        EXPECT_EQ(Count("booster_spend|starting_time"), 0);
        EXPECT_EQ(Save().silverTicket, 3);
    }
}

TEST_F(LevelPopupsTest, BuyingExtraTimeStopsTheRingAndTheStepStartsThirtySecondsLonger) {
    Rule(8);
    PlayLevelSevenStepTwo(3);
    harness.Advance(3.0f, DT);
    ASSERT_TRUE(harness.Click(PANEL + "Boosters/BoosterTime/Buy"));
    harness.Frames(1, DT);
    EXPECT_EQ(Save().silverTicket, 2);
    EXPECT_EQ(StoredSilver(), 2) << "saved at once";
    // The purchase is parked in the booster manager first; the level's time grows when the panel
    // is closed, as checked at the end.
    EXPECT_EQ(BoosterManager::GetInstance().bonusTime, 30);
    EXPECT_TRUE(Active(harness.Find(PANEL + "Boosters/BoosterTime/Active")));
    EXPECT_FALSE(Active(harness.Find(PANEL + "Boosters/BoosterTime/Buy")));
    EXPECT_EQ(Line(), "Continue");
    EXPECT_EQ(harness.ReadText("GameCanvas/HUD/TopBar/SilverTicket/Value"), "2");
    // 15 s is almost twice the ring of 8, so a panel that is still open means the ring has stopped
    // and not merely slowed.
    harness.Advance(15.0f, DT);
    EXPECT_TRUE(Shown("PopupStartBooster")) << "a purchase waits for the close button";
    ASSERT_TRUE(harness.Click(PANEL + "BtnClose"));
    harness.Advance(2.5f, DT);
    EXPECT_FALSE(Shown("PopupStartBooster"));
    EXPECT_FALSE(Form().isBlockPlay);
    EXPECT_NEAR(Form().currentDuration, Form().timePerLevel + 30, 1);
    EXPECT_EQ(Count("booster_spend|starting_time"), 1);
    EXPECT_EQ(Count("silver_ticket_spend|starting_time"), 1);
}

TEST_F(LevelPopupsTest, ASecondTapGivesTheTicketBackAndNoTicketOpensTheShop) {
    Rule(8);
    PlayLevelSevenStepTwo(1);
    harness.Advance(3.0f, DT);
    ASSERT_TRUE(harness.Click(PANEL + "Boosters/BoosterTime/Buy"));
    harness.Frames(1, DT);
    ASSERT_EQ(Save().silverTicket, 0);
    // After a purchase the Active mark takes the place of Buy, and a tap on it undoes the
    // purchase: the balance goes from 0 back to 1, in the stored record too, and the bonus from 30
    // to 0.
    ASSERT_TRUE(harness.Click(PANEL + "Boosters/BoosterTime/Active"));
    harness.Frames(1, DT);
    EXPECT_EQ(Save().silverTicket, 1);
    EXPECT_EQ(StoredSilver(), 1);
    EXPECT_EQ(BoosterManager::GetInstance().bonusTime, 0);
    EXPECT_TRUE(Active(harness.Find(PANEL + "Boosters/BoosterTime/Buy")));

    // Emptied by hand, so the next tap on Buy finds nothing to pay with.
    Save().silverTicket = 0;
    ASSERT_TRUE(harness.Click(PANEL + "Boosters/BoosterTime/Buy"));
    harness.Frames(1, DT);
    ASSERT_TRUE(Shown("PopupShopTicket"));
    EXPECT_EQ(BoosterManager::GetInstance().bonusTime, 0) << "nothing bought";
    // Changed while the shop is open, to show that the panel reads the balance again when it
    // returns and does not keep the old 0.
    Save().silverTicket = 4;
    ASSERT_TRUE(harness.Click(POPUPS + "PopupShopTicket/Panel/Close"));
    harness.Advance(1.2f, DT);
    ASSERT_TRUE(Shown("PopupStartBooster")) << "the shop returns to the panel";
    EXPECT_EQ(harness.ReadText(PANEL + "Balance/Value"), "4");
    EXPECT_TRUE(Form().isBlockPlay);
}

TEST_F(LevelPopupsTest, ReopeningThePanelGivesBackWhatItNeverHandedOver) {
    Rule(8);
    PlayLevelSevenStepTwo(3);
    harness.Advance(3.0f, DT);
    ASSERT_TRUE(harness.Click(PANEL + "Boosters/BoosterTime/Buy"));
    harness.Frames(1, DT);
    ASSERT_EQ(Save().silverTicket, 2);
    engine::GameObject* panel = harness.Find(POPUPS + "PopupStartBooster");
    // Hides and shows the panel without its close button, so the parked purchase was never handed
    // over. On opening the ticket is returned, 2 back to 3, and the bonus is cleared.
    panel->SetActive(false);
    panel->SetActive(true);
    harness.Frames(2, DT);
    EXPECT_EQ(Save().silverTicket, 3) << "mended: the ticket comes back";
    EXPECT_EQ(BoosterManager::GetInstance().bonusTime, 0);
    EXPECT_TRUE(Active(harness.Find(PANEL + "Boosters/BoosterTime/Buy")));
    // A close hands the purchase over: a later opening gives nothing back.
    harness.Advance(3.0f, DT);
    ASSERT_TRUE(harness.Click(PANEL + "Boosters/BoosterTime/Buy"));
    // This time the close button ends the visit. The balance went from 3 to 2, and it must still
    // be 2 after the next opening.
    ASSERT_TRUE(harness.Click(PANEL + "BtnClose"));
    harness.Frames(1, DT);
    panel->SetActive(true);
    harness.Frames(2, DT);
    EXPECT_EQ(Save().silverTicket, 2);
    panel->SetActive(false);
}

TEST_F(LevelPopupsTest, TheStartingBombIsOfferedWhereTheBoardHasItAndRunsAsPlayStarts) {
    Rule(8);
    ASSERT_TRUE(PopupBoosterUI::checkHammer) << "the game hands the starting bomb to the board";
    // With no callback there is nobody to carry out the bomb, so its row must stay hidden. The
    // field is static and outlives a scene, so it is set by hand for each half of the test.
    PopupBoosterUI::checkHammer = nullptr;
    PlayLevelSevenStepTwo(3);
    EXPECT_FALSE(Active(harness.Find(PANEL + "Boosters/BoosterHammer"))) << "not without a board to burn";

    std::vector<engine::GameObject*> fires;
    // Keeps the object it is given and leaves the board alone. It is in place before the step is
    // played again, so the panel opens with the bomb on offer.
    PopupBoosterUI::checkHammer = [&](engine::GameObject* fire) { fires.push_back(fire); };
    PlayLevelSevenStepTwo(3);
    ASSERT_TRUE(Active(harness.Find(PANEL + "Boosters/BoosterHammer")));
    harness.Advance(3.0f, DT);
    ASSERT_TRUE(harness.Click(PANEL + "Boosters/BoosterHammer/Buy"));
    harness.Frames(1, DT);
    EXPECT_TRUE(BoosterManager::GetInstance().hammerBooster);
    EXPECT_EQ(Save().silverTicket, 2);
    ASSERT_TRUE(harness.Click(PANEL + "BtnClose"));
    harness.Frames(1, DT);
    // Exactly one call, made within a frame of closing and with the panel's own bomb object.
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_EQ(fires[0], Form().popupStartBooster->hammerObj.get());
    // The recording callback never lifts the block, so the board stays closed although the
    // count-down has already been started.
    EXPECT_TRUE(Form().isBlockPlay) << "the starting bomb lets the board go itself";
    EXPECT_TRUE(Form().countTween.IsActive());
}

}  // namespace
