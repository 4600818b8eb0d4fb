#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/SoundManager.h"
#include "foundation/UIManager.h"
#include "foundation/OleDate.h"
#include "foundation/PlayerRecord.h"
#include "meta/PopupShopTicket.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/game/PopupBooster.h"

// The game screen's booster buttons with the price tier they hand to the booster popup, its counters,
// its shop buttons, and what a step's start tells the rest of the game.

namespace {

const std::string BOOSTERS = "GameCanvas/HUD/Boosters/";

// The undo button works once a move can be taken back; it is paid in silver tickets, 1 for the first
// undo of the step and 2 for every later one, and its badge says so.
TEST_F(GameScreenTest, UndoIsOfferedOnceAMoveCanBeTakenBackAndCostsMoreAfterTheFirst) {
    Play(0, false);
    EXPECT_FALSE(Form().undoBtn->interactable) << "no move yet";
    ASSERT_TRUE(MakeAMove());
    EXPECT_TRUE(Form().undoBtn->interactable);
    const int silver = Save().silverTicket;
    for (int price : {1, 2}) {
        SCOPED_TRACE("undo " + std::to_string(price));
        if (price == 2) {
            ASSERT_TRUE(MakeAMove());
        }
        EXPECT_EQ(harness.ReadText(BOOSTERS + "UndoSlot/Undo/Price/Value"), std::to_string(price));
        ASSERT_TRUE(harness.Click(BOOSTERS + "UndoSlot/Undo"));
        harness.Frames(1, DT);
        ASSERT_TRUE(Shown("PopupBooster"));
        EXPECT_EQ(Form().popupBooster->currentBoosterId, 5);
        EXPECT_TRUE(Form().popupBooster->isSilverTicket);
        const std::string buy = CurrencyButton();
        EXPECT_EQ(buy, price == 1 ? "SilverTicketClaimBtn" : "SilverTicketTwiceClaimBtn");
        EXPECT_EQ(harness.ReadText(PAY + buy + "/Price"), std::to_string(price));
        ASSERT_TRUE(harness.Click(PAY + buy));
        harness.Advance(0.6f, DT);  // the paid booster applies half a second later
    }
    EXPECT_EQ(Save().silverTicket, silver - 3);
}

// After the unscrew's pick the boosters work again, the undo only when a move can be taken back.
TEST_F(GameScreenTest, TheUnscrewsPickGivesTheButtonsBackButNoUndoWithoutAMove) {
    Play(0, false);
    ASSERT_TRUE(harness.Click(BOOSTERS + "ScrewSlot/Screw"));
    harness.Frames(1, DT);
    ASSERT_TRUE(harness.Click(PAY + "TicketClaimBtn"));
    harness.Advance(0.6f, DT);  // the paid booster applies half a second later
    ASSERT_TRUE(GamePlay::instance->isDeleteScrew);
    EXPECT_FALSE(Form().hintBtn->interactable || Form().screwBtn->interactable || Form().undoBtn->interactable);
    for (const auto& hole : Level::Instance->holes) {
        if (!hole || !hole->hasScrew || hole->hasLock) continue;
        engine::Vector3 p = hole->transform()->position();
        GamePlay::instance->HandleTap({p.x, p.y});  // the pick
        break;
    }
    harness.Frames(30, DT);
    ASSERT_FALSE(GamePlay::instance->isDeleteScrew) << "the screw was taken out";
    EXPECT_TRUE(Form().screwBtn->interactable);
    EXPECT_FALSE(Form().undoBtn->interactable) << "no move to take back";
    EXPECT_TRUE(Form().countTween.IsPlaying());
}

// The hammer's tier follows the step's uses as the unscrew's does: 1, then 2 for every later one.
TEST_F(GameScreenTest, TheHammerCostsTwoAfterItsFirstUse) {
    Play(0, false);
    for (bool used : {false, true}) {
        SCOPED_TRACE(used ? "after a use" : "first");
        Form().isHammerTwice = used;  // the booster popup marks the use
        Form().SetupBoosterPrices();
        EXPECT_EQ(harness.ReadText(BOOSTERS + "HammerSlot/Hammer/Price/Value"), used ? "2" : "1");
        Form().HammerBoosterAction();  // the button's action
        harness.Frames(1, DT);
        EXPECT_EQ(Form().ticketNeed, used ? 2 : 1);
        EXPECT_EQ(Form().popupBooster->currentBoosterId, 6);
        EXPECT_TRUE(Form().popupBooster->isSilverTicket);
        ASSERT_TRUE(harness.Click(POPUPS + "PopupBooster/Panel/Close"));
        harness.Frames(2, DT);
    }
}

// The hint button holds the board and the count-down while its popup asks for the price; once the
// step's hint is bought it opens the picture at once, and time runs while the picture shows.
TEST_F(GameScreenTest, TheHintAsksItsPriceUntilBoughtThenShowsThePictureWhileTimeRuns) {
    Play(2, true);
    PassWarning();
    Form().Hint();  // the hint button (shown at the step's start, gone 2 s later)
    harness.Frames(1, DT);
    ASSERT_TRUE(Shown("PopupBooster"));
    EXPECT_EQ(Form().popupBooster->currentBoosterId, 1);
    EXPECT_FALSE(Form().popupBooster->isLoseHint);
    EXPECT_TRUE(Form().isBlockPlay);
    const int left = Form().currentDuration;
    harness.Advance(2.0f, DT);
    EXPECT_EQ(Form().currentDuration, left) << "the count-down waits while the price is asked";
    ASSERT_TRUE(harness.Click(POPUPS + "PopupBooster/Panel/Close"));
    harness.Advance(0.5f, DT);

    Save().isOpenHint = true;
    UIManager::BlockInput();
    Form().Hint();
    harness.Frames(1, DT);
    EXPECT_FALSE(Shown("PopupBooster")) << "a bought hint is not sold again";
    ASSERT_TRUE(Shown("PopupHint"));
    EXPECT_FALSE(UIManager::IsInputBlocked());
    EXPECT_TRUE(Form().isBlockPlay);
    const int shown = Form().currentDuration;
    harness.Advance(2.0f, DT);
    EXPECT_NEAR(Form().currentDuration, shown - 2, 1) << "time runs while the hint shows";
}

// The counters roll after the tokens land even while the game's time is stopped (an ad over the game),
// each to its own balance.
TEST_F(GameScreenTest, CountersRollInRealTimeEachToItsOwnBalance) {
    Play(0, false);
    Save().ticket = 31;
    Save().silverTicket = 7;
    Form().ticketText->SetText("20");
    Form().silverTicketText->SetText("20");
    Form().UpdateTicketTextRun();
    Form().UpdateSilverTicketTextRun();
    engine::Time::timeScale = 0;
    harness.Frames(40, DT);  // 2 s of real time
    engine::Time::timeScale = 1;
    EXPECT_EQ(harness.ReadText("GameCanvas/HUD/TopBar/Ticket/Value"), "31");
    EXPECT_EQ(harness.ReadText("GameCanvas/HUD/TopBar/SilverTicket/Value"), "7");
}

// The counters' "+" buttons open the shop in front of everything, holding the board and the count-down;
// the golden-screw one opens it on its golden-screw section, the others say which currency the booster
// popup asks for.
TEST_F(GameScreenTest, TheCounterButtonsOpenTheShopInFront) {
    struct Case {
        const char* counter;
        bool golden, silver;
    };
    for (const Case& c : {Case{"GoldenScrew", true, false}, Case{"SilverTicket", false, true}, Case{"Ticket", false, false}}) {
        SCOPED_TRACE(c.counter);
        Play(0, false);
        Form().popupBooster->isSilverTicket = !c.silver;
        ASSERT_TRUE(harness.Click("GameCanvas/HUD/TopBar/" + std::string(c.counter) + "/Plus"));
        harness.Frames(1, DT);
        ASSERT_TRUE(Shown("PopupShopTicket"));
        engine::Transform* shop = Form().popupShopTicket->transform();
        EXPECT_EQ(shop->GetSiblingIndex(), static_cast<int>(shop->parent()->childCount()) - 1) << "in front";
        auto* page = dynamic_cast<PopupShopTicket*>(Form().popupShopTicket.get());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Active(page->goldenScrewHolder.get()), c.golden) << "the shop opens on its section";
        EXPECT_EQ(Active(page->silverTicketHolder.get()), c.silver);
        EXPECT_EQ(Active(page->ticketHolder.get()), !c.golden && !c.silver);
        if (!c.golden) {
            EXPECT_EQ(Form().popupBooster->isSilverTicket, c.silver);
        }
        EXPECT_TRUE(Form().isBlockPlay);
        const int left = Form().currentDuration;
        harness.Advance(2.0f, DT);
        EXPECT_EQ(Form().currentDuration, left);
    }
}

// What a step's start tells the rest of the game: a level was played in this run, the game's music
// plays, and in step 2 the opponents of a running tournament move on.
TEST_F(GameScreenTest, AStepsStartMarksTheRunPlaysTheMusicAndMovesTheOpponents) {
    Config().percentFakeData = 100;
    Save().isStartTour = true;
    Save().isFinishTour = false;
    Save().userID = "me";
    Save().playerDataChanges = {PlayerRecord("me", 4), PlayerRecord("rival", 4)};
    for (bool step2 : {false, true}) {
        SCOPED_TRACE(step2 ? "step 2" : "step 1");
        Config().isPlayedGame = false;
        engine::AudioRecorder::Clear();
        if (SoundManager* sound = SoundManager::Peek()) sound->PlaySoundBackground(BACKGROUND_TYPE::HOME);
        Load(3, step2);
        EXPECT_TRUE(Config().isPlayedGame);
        std::string music;
        for (const auto& entry : engine::AudioRecorder::Entries())
            if (entry.music) music = entry.clip;
        EXPECT_EQ(music, "music_game");
        EXPECT_EQ(Save().playerDataChanges[1].playerLevelCurrent, step2 ? 5 : 4) << "one step per step 2";
        EXPECT_EQ(Save().playerDataChanges[0].playerLevelCurrent, 4) << "the player is not faked";
    }
    Save().isStartTour = false;
}

// A won level reports the retries of each step: a revive in step 2 counts as one.
TEST_F(GameScreenTest, AWonLevelReportsTheRetriesOfItsSecondStep) {
    Play(1, true, 1000);
    PassWarning();
    harness.Advance(static_cast<float>(Form().timePerLevel) + 0.5f, DT);
    ASSERT_TRUE(harness.Click(POPUPS + "PopupLose/Panel/GoldGO/GoldBtn"));
    harness.Advance(3.0f, DT);
    LevelManager::instance->Victory();
    const std::string end = Last("checkpoint_end");
    ASSERT_FALSE(end.empty());
    std::vector<std::string> values;
    std::istringstream parts(end);
    for (std::string value; std::getline(parts, value, '|');) values.push_back(value);
    ASSERT_GE(values.size(), 6u) << end;
    EXPECT_EQ(values[5], "1") << "retry_stage_2: " << end;
    EXPECT_EQ(Save().hardRetry, 1);
}

// Every rewarded booster ad counts toward the skip-ads offer while its window and next-offer time are
// past; reaching the target opens the offer and starts the count again.
TEST_F(GameScreenTest, RewardedBoosterAdsCountTowardTheSkipAdsOffer) {
    mediation->script.fill = true;
    harness.Advance(20.0f, DT);  // the ad gate's next load finds an ad
    // Two tier-1 boosters of one step, each paid by an ad (a second unscrew would be tier 2, sold
    // only for tickets).
    auto watchAd = [this](const std::string& booster) {
        Save().rewardShareCount = 0;  // the ad, not the share, is offered
        if (booster == "Undo") {
            ASSERT_TRUE(MakeAMove());
        }
        ASSERT_TRUE(harness.Click(BOOSTERS + booster + "Slot/" + booster));
        harness.Frames(1, DT);
        ASSERT_TRUE(harness.Click(PAY + "AdsClaimBtn"));
        harness.Advance(0.5f, DT);
        ASSERT_FALSE(Shown("PopupBooster")) << "the ad was watched";
        if (booster == "Screw") {
            GamePlay::instance->isDeleteScrew = false;  // the pick
            Form().RemoveScrew();
        }
    };
    for (bool windowPast : {false, true}) {
        SCOPED_TRACE(windowPast ? "counting" : "the next offer not due yet");
        Play(0, false);
        Save().rewardSkipAdsCountTarget = 2;
        Save().rewardSkipAdsCount = 0;
        Save().isFirstSkipAds = true;
        Save().skipAdsNextOfferTime =
            windowPast ? 0 : OleDate::FromDateTime(engine::Clock::Device().Now().AddHours(1));
        watchAd("Screw");
        EXPECT_EQ(Save().rewardSkipAdsCount, windowPast ? 1 : 0);
        EXPECT_FALSE(Active(Form().popupSkipAds->gameObject()));
        watchAd("Undo");
        EXPECT_EQ(Active(Form().popupSkipAds->gameObject()), windowPast) << "the target opens the offer";
        EXPECT_EQ(Save().rewardSkipAdsCount, 0);
        EXPECT_EQ(Save().isFirstSkipAds, !windowPast);
        if (windowPast) {
            EXPECT_TRUE(Form().isBlockPlay) << "the offer holds the board";
        }
    }
}

// A step's board set-up checks the skip-ads cycle: once the offer's window is over, a player who bought
// the hour is offered again only after its capping and after fewer rewarded ads, one who did not after
// more; the check runs once per window.
TEST_F(GameScreenTest, TheStepsSetUpSetsTheNextSkipAdsOfferAfterTheWindow) {
    for (bool bought : {true, false}) {
        SCOPED_TRACE(bought ? "bought the hour" : "did not buy");
        Config().endSkipAdsOfferTime = engine::Clock::Device().Now().AddSeconds(-60);
        Config().skipAdsShowAfterBuyCappingTime = 24;
        Config().skipAdsRewardCountShortCapping = 3;
        Config().skipAdsRewardCountLongCapping = 5;
        Save().isFirstSkipAds = false;
        Save().isSkipAdsAlreadyCheckAfterRemainTime = false;
        Save().didBuySkipAds = bought;
        Save().skipAdsNextOfferTime = 0;
        Save().rewardSkipAdsCountTarget = 9;
        Play(0, false);
        EXPECT_TRUE(Save().isSkipAdsAlreadyCheckAfterRemainTime);
        EXPECT_EQ(Save().rewardSkipAdsCountTarget, bought ? 3 : 5);
        if (bought) {
            EXPECT_NEAR(OleDate::ToDateTime(Save().skipAdsNextOfferTime).SecondsSince(engine::Clock::Device().Now()),
                        24 * 3600, 60);
        } else {
            EXPECT_EQ(Save().skipAdsNextOfferTime, 0);
        }
    }
}

}  // namespace
