/*
 * Checks GameConfig from two sides. GameConfigTest starts the game core with a stub ad gate and
 * tests how the config repairs stored lists and indices, counts down ad-free time and decides on
 * offers, bonuses and events. ShippedTuningTest places the config alone and compares built-in
 * values, shipped data files and deliberately broken ones. Both share the fixture's engine and
 * clock; ad-free times are stored in dataSaved as fractional dates, so those tests write a time,
 * call the matching set-up and then step frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <climits>
#include <locale>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FoundationFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Sprites.h"
#include "foundation/BuildFlavour.h"
#include "foundation/CountryScrewDataScriptable.h"
#include "foundation/EngineValueJson.h"
#include "foundation/GameConst.h"
#include "foundation/IAdsManager.h"
#include "foundation/Seam.h"
#include "foundation/OleDate.h"
#include "platform/PlatformServices.h"

namespace {

// The ad gate as the foundation sees it: only whether the banner may show.
struct BannerGate : IAdsManager {
    // The one piece of state the tests look at: RemoveAds clears it like HideBanner, and HideMREC
    // leaves it alone.
    bool showing = false;
    void ShowBanner() override { showing = true; }
    void HideBanner() override { showing = false; }
    void HideMREC() override {}
    void RemoveAds() override { showing = false; }
    bool IsBannerShowing() const { return showing; }
};

class GameConfigTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // No network time source: the game clock stays the device clock.
        engine::Settings::Set(platform::PlatformServices::NETWORK_TIME_SETTING, "\"http\"");
        PlaceCore();
        // Plugged in before the first frame, so the start-up set-ups that run in it already find
        // the gate.
        Seam<IAdsManager>::Plug(&gate);
        Frames(1);  // GameManager's start: the load and the start-up set-ups
    }
    DataManager::Data& Saved() { return data->dataSaved; }
    // The game clock is the device clock without network time.
    double OleIn(double seconds) { return OleDate::FromDateTime(clock->Now().AddSeconds(seconds)); }
    BannerGate gate;
    BannerGate* ads = &gate;
    // Frames of an eighth of a second: exact in game time and on the clock.
    static constexpr float STEP = 0.125f;
};

TEST_F(GameConfigTest, UnlockListsArePaddedToTheirTablesWithLockedEntries) {
    struct Case {
        std::size_t stored;
        std::size_t table;
        std::size_t expected;
    };
    // The result is the larger of the two sizes. Ten stored entries for a table of eight stay ten,
    // so nothing a player has unlocked is cut off when a table gets shorter.
    for (const Case c : {Case{1, 16, 16}, Case{5, 8, 8}, Case{10, 8, 10}, Case{0, 3, 3}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " of " + std::to_string(c.table));
        config->screwDataScript.allScrewSkin.resize(c.table);
        config->allBaseplateSprs.assign(c.table, "wood");
        config->screwTypeData.allScrewTypes.resize(c.table);
        Saved().screwSkinUnlockStatus.assign(c.stored, true);
        Saved().baseplateUnlockStatus.assign(c.stored, true);
        Saved().screwUnlockStatus.assign(c.stored, true);
        config->SetupScrewSkinConfig();
        for (const auto* list : {&Saved().screwSkinUnlockStatus, &Saved().baseplateUnlockStatus,
                                 &Saved().screwUnlockStatus}) {
            ASSERT_EQ(list->size(), c.expected);
            // The number of unlocked entries is unchanged, which proves that the added ones are
            // locked.
            EXPECT_EQ(std::count(list->begin(), list->end(), true), static_cast<long>(c.stored));
        }
        // Follows the table and not the stored list: 8 in the case with ten stored entries.
        EXPECT_EQ(config->screwSkinCount, static_cast<int>(c.table));
    }
}

TEST_F(GameConfigTest, FreeBackgroundsUnlockAndTheAdRemovalSkinStaysUnlocked) {
    // Entries 0 and 3 keep the default purchase method and count as free; 1 and 2 have to be
    // earned.
    config->bgDataScript.allBgSkins.assign(4, BgSkinData{});
    config->bgDataScript.allBgSkins[1].purchaseMethod = BgPurchaseMethod::DAILY;
    config->bgDataScript.allBgSkins[2].purchaseMethod = BgPurchaseMethod::ADS;
    // A list that is too short and has the free first entry locked: the set-up must both extend it
    // and correct what is already there.
    Saved().backgroundSkinUnlockStatus = {false};
    Saved().isAdsPack = true;
    config->SetupScrewSkinConfig();
    EXPECT_EQ(Saved().backgroundSkinUnlockStatus, (std::vector<bool>{true, false, false, true}));
    // Stops the test when the list is too short, because reading index 9 beyond its end would be
    // undefined.
    ASSERT_GE(Saved().screwSkinUnlockStatus.size(), 10u);
    EXPECT_TRUE(Saved().screwSkinUnlockStatus[9]);
}

TEST_F(GameConfigTest, StoredIndicesOutsideTheirTablesFallBackToTheFirstEntry) {
    Saved().currentScrewSkin = 400;
    Saved().currentBackgroundSkin = -2;
    // One past the last valid index, the smallest value that has to be rejected.
    Saved().currentScrew = static_cast<int>(config->screwTypeData.allScrewTypes.size());
    // A valid index in the same call, to show that only bad ones are put back to 0.
    Saved().currentBaseplate = 1;
    config->SetupScrewSkinConfig();
    EXPECT_EQ(Saved().currentScrewSkin, 0);
    EXPECT_EQ(Saved().currentBackgroundSkin, 0);
    EXPECT_EQ(Saved().currentScrew, 0);
    EXPECT_EQ(Saved().currentBaseplate, 1);
    // Compares addresses: an index outside the table gives the first entry itself, not a copy or
    // an empty one.
    EXPECT_EQ(&config->GetScrewData(999), &config->GetScrewData(0));
    EXPECT_EQ(config->GetScrewSkin(-1), config->GetScrewData(0).anim);
}

TEST_F(GameConfigTest, ChallengeListsAreSizedOnce) {
    struct Case {
        std::size_t rewards;
        std::size_t expected;
    };
    // Reward lists grow to at least five entries: 3 becomes 5, while 6 stays 6.
    for (const Case c : {Case{3, 5}, Case{0, 5}, Case{4, 5}, Case{6, 6}}) {
        Saved().allDailyChallengeRewardStatus.assign(c.rewards, true);
        config->SetupDailyChallenge();
        EXPECT_EQ(Saved().allDailyChallengeRewardStatus.size(), c.expected) << c.rewards;
    }
    EXPECT_EQ(Saved().allDailyChallengeStatus, std::vector<bool>(42, false));
    EXPECT_EQ(Saved().allDailyChallengeUnlockStatus, std::vector<bool>(42, false));
    // A list that already has entries is left as it is, even with one instead of 42. Only an empty
    // one is filled, so later set-ups cannot wipe finished challenges.
    Saved().allDailyChallengeStatus = {true};
    config->SetupDailyChallenge();
    EXPECT_EQ(Saved().allDailyChallengeStatus, std::vector<bool>{true});
}

TEST_F(GameConfigTest, DaysPlayedCountsLaterDaysWithAStart) {
    // The day of the first start does not count. A day later the counter becomes 1, and an hour
    // after that, still on the same date, it stays 1.
    config->SetupDayPlayed();
    EXPECT_EQ(Saved().countDayPlayed, 0);
    clock->AdvanceSeconds(86400);
    config->SetupDayPlayed();
    clock->AdvanceSeconds(3600);
    config->SetupDayPlayed();
    EXPECT_EQ(Saved().countDayPlayed, 1);
    EXPECT_EQ(Saved().currentDayPlayed, GameConst::Today());
}

TEST_F(GameConfigTest, NoAdFreeTimeLeftShowsTheBannerAtOnce) {
    // Hidden first, so that a banner seen below was shown by SetupSkipAds and not by the start.
    ads->HideBanner();
    config->SetupSkipAds();
    EXPECT_FALSE(config->canSkipAds);
    EXPECT_TRUE(ads->IsBannerShowing());
}

TEST_F(GameConfigTest, AdFreeTimeCountsDownAndThenShowsTheBanner) {
    ads->ShowBanner();
    Saved().skipAdsEndTime = OleIn(90);
    config->SetupSkipAds();
    EXPECT_TRUE(config->canSkipAds);
    EXPECT_FALSE(ads->IsBannerShowing());
    // Eight frames make one second, so this stops at 89 of the 90 seconds.
    FramesWithClock(89 * 8, STEP);
    EXPECT_TRUE(config->canSkipAds);
    // Nine frames, not eight: the total is 90.125 seconds, one frame past the end, so the result
    // does not hang on the exact boundary.
    FramesWithClock(9, STEP);
    EXPECT_FALSE(config->canSkipAds);
    EXPECT_TRUE(ads->IsBannerShowing());
}

// One countdown at a time: moving the end later is not undone by the countdown that was running.
TEST_F(GameConfigTest, ANewCheckReplacesTheRunningCountdown) {
    // Two seconds of frames let those routines finish, so the count below is a steady base for
    // comparison.
    Frames(120);  // the start's own routines are over
    const std::size_t before = engine::RoutineScheduler::RunningCount();
    config->endSkipAdsTime = clock->Now().AddSeconds(20);
    config->CheckRemainSkipAdsTime();
    FramesWithClock(5 * 8, STEP);
    config->endSkipAdsTime = clock->Now().AddSeconds(60);
    config->CheckRemainSkipAdsTime();
    // Exactly one more routine than before: the second check has stopped the first countdown and
    // not added another beside it.
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), before + 1);
    // Now 25 seconds after the first check. The old countdown, due at 20, would have ended the
    // ad-free time already.
    FramesWithClock(20 * 8, STEP);
    EXPECT_TRUE(config->canSkipAds);
    // 61 seconds after the second check, just past its end of 60; the routine is gone as well.
    FramesWithClock(41 * 8, STEP);
    EXPECT_FALSE(config->canSkipAds);
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), before);
}

TEST_F(GameConfigTest, AnAdFreeTimeBeyondThirtyTwoBitSecondsStillCounts) {
    // About 3.15 billion seconds, while an int ends near 2.15 billion. The factor is written 100.0
    // because the same product in int would overflow before it reached OleIn.
    Saved().skipAdsEndTime = OleIn(100.0 * 365 * 86400);
    config->SetupSkipAds();
    EXPECT_TRUE(config->canSkipAds);
    EXPECT_GT(config->SkipAdsRemainSeconds(), static_cast<long long>(INT_MAX));
}

TEST_F(GameConfigTest, TheCountdownRereadsTheClockAtZero) {
    Saved().skipAdsEndTime = OleIn(5);
    config->SetupSkipAds();
    // Were game time alone to decide, the ad-free time would end here after five seconds. At zero
    // the remaining time is read from the clock again, which still says five, and the count goes
    // on.
    Frames(6 * 8, STEP);  // game time ran, the clock did not: 5 s remain by the clock
    EXPECT_TRUE(config->canSkipAds);
    FramesWithClock(6 * 8, STEP);
    EXPECT_FALSE(config->canSkipAds);
}

TEST_F(GameConfigTest, TheOfferCappingIsSetOnceTheWindowIsOver) {
    auto& d = Saved();
    config->skipAdsRewardCountShortCapping = 2;
    config->skipAdsRewardCountLongCapping = 6;
    config->skipAdsShowAfterBuyCappingTime = 24;
    // The offer window has 30 seconds to go, so the first check must change nothing and leave its
    // done mark false.
    config->endSkipAdsOfferTime = clock->Now().AddSeconds(30);
    d.isFirstSkipAds = false;
    config->CheckCappingAfterRemainTime();
    EXPECT_FALSE(d.isSkipAdsAlreadyCheckAfterRemainTime);  // window still open

    config->endSkipAdsOfferTime = clock->Now().AddSeconds(-1);
    // A purchase selects the short capping of 2 rewarded ads and sets the next offer 24 hours
    // ahead; without a purchase the long capping of 6 applies, as the last check shows.
    d.didBuySkipAds = true;
    config->CheckCappingAfterRemainTime();
    EXPECT_TRUE(d.isSkipAdsAlreadyCheckAfterRemainTime);
    EXPECT_EQ(d.rewardSkipAdsCountTarget, 2);
    // The values are in days, so the tolerance of 1e-6 is less than a tenth of a second.
    EXPECT_NEAR(d.skipAdsNextOfferTime, OleIn(24 * 3600), 1e-6);

    // A value the check would not choose itself. It survives the second call because the done mark
    // is set.
    d.rewardSkipAdsCountTarget = 9;
    config->CheckCappingAfterRemainTime();
    EXPECT_EQ(d.rewardSkipAdsCountTarget, 9);  // once per cycle

    // Clearing the mark opens a new cycle, in which the target is worked out again.
    d.isSkipAdsAlreadyCheckAfterRemainTime = false;
    d.didBuySkipAds = false;
    config->CheckCappingAfterRemainTime();
    EXPECT_EQ(d.rewardSkipAdsCountTarget, 6);
}

TEST_F(GameConfigTest, RewardedAdsCountOnlyWhenBothOfferTimesArePast) {
    auto& d = Saved();
    // With neither time set by the test, both count as past and rewarded ads are counted.
    EXPECT_TRUE(config->AllowSkipAdsRewardCount());
    d.skipAdsOfferEndTime = OleIn(60);
    EXPECT_FALSE(config->AllowSkipAdsRewardCount());
    d.skipAdsOfferEndTime = OleIn(-60);
    // The first time is over but the second is an hour ahead: one of them in the future is enough
    // to refuse.
    d.skipAdsNextOfferTime = OleIn(3600);
    EXPECT_FALSE(config->AllowSkipAdsRewardCount());
    d.skipAdsNextOfferTime = OleIn(-1);
    EXPECT_TRUE(config->AllowSkipAdsRewardCount());
}

TEST_F(GameConfigTest, AVipPassGivesMoreTimeForTheRestOfTheRun) {
    EXPECT_FLOAT_EQ(config->CheckTimeBonus(), 1.0f);
    auto& vip7 = Saved().listVipInfo[1];
    // Pass times are whole days since 1970, a different base from the day numbers of
    // GameConst::Today.
    const int today = GameConst::DaysSince1970(clock->Now());
    vip7.timeSub = today;
    vip7.timeEnd = today + 7;
    EXPECT_FLOAT_EQ(config->CheckTimeBonus(), 1.1f);
    // Eight days go beyond the pass of seven, so it is no longer valid. The bonus of 1.1 stays
    // because it was granted once in this run; a player does not lose time in mid-session.
    clock->AdvanceSeconds(8 * 86400.0);
    EXPECT_FALSE(manager->IsVipAvaiable(VipType::VIP7));
    EXPECT_FLOAT_EQ(config->CheckTimeBonus(), 1.1f);
}

TEST_F(GameConfigTest, AggregateEventsCoverLevelsOneToTwentyFive) {
    // The stored level is one below the level being played: 24 stands for level 25, the last one
    // covered, and 25 for level 26.
    Saved().level = 24;
    EXPECT_TRUE(config->IsAllowSumEvent());
    Saved().level = 25;
    EXPECT_FALSE(config->IsAllowSumEvent());
    config->sumEventPushLevels = {5, 10};
    // Level 10 is being played, which is in the list; with 10 stored it is level 11, which is not.
    Saved().level = 9;
    EXPECT_TRUE(config->IsAllowSumPushEvent());
    Saved().level = 10;
    EXPECT_FALSE(config->IsAllowSumPushEvent());
}

TEST_F(GameConfigTest, ThresholdsParseWithAPointWhateverTheLocale) {
    // The locale object owns the new facet and deletes it, so there is no matching delete here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    config->LoadThres("0.5,1, 2.5");
    // The global locale goes back before anything is compared, so the checks and later tests do
    // not run under it.
    std::locale::global(previous);
    EXPECT_EQ(config->allThres, (std::vector<float>{0.5f, 1.0f, 2.5f}));
    LogCapture log;
    // The unreadable entry is dropped with one warning that names it, and its neighbours are kept.
    // The new list replaces the old one and is not appended to it.
    config->LoadThres("1,x,3");
    EXPECT_EQ(config->allThres, (std::vector<float>{1.0f, 3.0f}));
    EXPECT_EQ(log.Count("'x'"), 1);
}

TEST_F(GameConfigTest, EnablingSetsTheRunMarks) {
    EXPECT_EQ(config->lastTriggerPop, GameConst::ORIGINAL_TIME());
    EXPECT_EQ(config->lastLimitedOfferTrigger, GameConst::ORIGINAL_TIME());
    // Equal to the present time because the frame run in SetUp does not move the device clock.
    EXPECT_EQ(config->lastInterCapping, clock->Now());
    EXPECT_TRUE(config->canPopDailyReward);
    EXPECT_FALSE(config->allowCountAds);
    for (const auto& pair : config->allExtraLevelPairs)
        EXPECT_EQ(config->extraLevelPairsDictionary.at(pair.levelID), pair.indexLevelID);
}

TEST_F(GameConfigTest, RewardSpritesAreFoundByType) {
    // Two entries of one type: the lookup has to return the first, circle, and a type without an
    // entry gives null.
    config->dataRewardSprite.rewardTypeInfos = {{RewardType::TICKET, "circle"}, {RewardType::TICKET, "star"}};
    EXPECT_NE(config->GetSpriteReward(RewardType::TICKET), nullptr);
    EXPECT_EQ(config->GetSpriteReward(RewardType::TICKET), engine::Sprites::Get("circle"));
    EXPECT_EQ(config->GetSpriteReward(RewardType::GEM), nullptr);
}

// The built-in values the game falls back on agree with the shipped data file, and the file's values are
// usable. Whether the values in play keep every feature on is checked with the remote values copied in
// (tests/services, RemoteConfigurationTest).
class ShippedTuningTest : public FoundationTest {};

// A list of field names that applies the macro X to each. A tuning value not named here is not
// compared with the shipped file, so a new one belongs in this list.
#define SHIPPED_TUNING_FIELDS(X)                                                                                   \
    X(allPlayTimeStage2) X(isAllowRating) X(tourTimeLong) X(tourStageLevels) X(tourRewards) X(canTournament)       \
    X(percentFakeData) X(raceTimeLong) X(raceStageLevels) X(raceRewards) X(canRace) X(raceLevelToWin)              \
    X(lvUnlockEventRace) X(lvUnlockEventTour) X(openDailyRewardLevel) X(dailyChallengeTime) X(dailyPlayDate)       \
    X(dailyChallengeOpenLevel) X(rewardVip3) X(rewardVip7) X(rewardVip30) X(triggerPopCapping) X(isBracketEvent)   \
    X(eventBracketCount) X(shareCapping) X(allExtraLevelPairs) X(isAllowLimitedOffer)                            \
    X(triggerPopLimitedOfferCapping) X(timeRefill) X(slotMax) X(delayTimeNoti) X(messNoti) X(spinTarget)           \
    X(cappingInter) X(cappingInterAfterAds) X(allVip3) X(allVip7) X(allVip30) X(LeaderBoardLvLog)                  \
    X(skipAdsRewardCountShortCapping) X(skipAdsRewardCountLongCapping) X(skipAdsShowAfterBuyCappingTime)            \
    X(levelStartEndlessTreasure) X(sumEventPushLevels) X(countLevelTemp) X(timeBreakPeriod) X(allowAdsLoseTime)    \
    X(silverExchangeAmount) X(silverExchangeGoldAmount) X(ticketExchangeAmount) X(ticketExchangeGoldAmount)         \
    X(canThres) X(allThres) X(bigLevelCondition)

TEST_F(ShippedTuningTest, TheBuiltInValuesAgreeWithTheShippedFileWhichHoldsUsableValues) {
    GameConfig builtIn;  // constructed only: the values the game falls back on
    LogCapture log;
    auto* shipped = Place<GameConfig>("GameConfig");
    // Load problems are logged with this word, so a count of zero means that the files were read
    // without complaint. Otherwise the comparison below might only match fallbacks with
    // themselves.
    EXPECT_EQ(log.Count("Data"), 0) << log.All();
#define EXPECT_SAME(field) EXPECT_EQ(shipped->field, builtIn.field) << #field;
    SHIPPED_TUNING_FIELDS(EXPECT_SAME)
#undef EXPECT_SAME
    EXPECT_EQ(EngineValueJson::ColorToText(shipped->bracketEventMat->color),
              EngineValueJson::ColorToText(builtIn.bracketEventMat->color));

    EXPECT_GT(shipped->timeBreakPeriod, 5);
    // Ends the test on an empty list, as front() below would be undefined on one.
    ASSERT_FALSE(shipped->allThres.empty());
    // Thresholds have to rise from a first value above zero.
    EXPECT_TRUE(std::is_sorted(shipped->allThres.begin(), shipped->allThres.end()));
    EXPECT_GT(shipped->allThres.front(), 0.0f);
    EXPECT_FALSE(shipped->messNoti.empty());
    EXPECT_GT(shipped->delayTimeNoti, 0);
    EXPECT_FALSE(shipped->sumEventPushLevels.empty());
    EXPECT_GE(shipped->tourStageLevels.size(), 3u);
    for (int levels : shipped->tourStageLevels) EXPECT_GT(levels, 0);
    EXPECT_GT(shipped->raceLevelToWin, 0);
    EXPECT_GT(shipped->tourTimeLong, 0);
    EXPECT_GT(shipped->eventBracketCount, 0);
    EXPECT_GT(shipped->spinTarget, 0);
    for (const auto* rewards : {&shipped->rewardVip3, &shipped->rewardVip7, &shipped->rewardVip30})
        EXPECT_FALSE(rewards->empty());
}

TEST_F(ShippedTuningTest, TheShippedTablesCoverEveryIndexTheGameUses) {
    auto* shipped = Place<GameConfig>("GameConfig");
    EXPECT_GE(shipped->screwDataScript.allScrewSkin.size(), 15u);
    EXPECT_FALSE(shipped->bgDataScript.allBgSkins.empty());
    EXPECT_EQ(shipped->bgDataScript.allBgSkins.front().purchaseMethod, BgPurchaseMethod::FREE);
    EXPECT_FALSE(shipped->screwTypeData.allScrewTypes.empty());
    EXPECT_FALSE(shipped->allBaseplateSprs.empty());
    // Materials and sprites of the baseplates are separate lists used with the same index, so
    // their lengths must agree.
    EXPECT_EQ(shipped->allBaseplateMats.size(), shipped->allBaseplateSprs.size());
    EXPECT_GE(CountryScrewDataScriptable::Load().assetScrews.size(), 5u);
    for (RewardType type : {RewardType::TICKET, RewardType::SILVER_TICKET, RewardType::GOLDEN_SCREW}) {
        const auto& infos = shipped->dataRewardSprite.rewardTypeInfos;
        EXPECT_TRUE(std::any_of(infos.begin(), infos.end(), [&](const RewardTypeInfo& i) { return i.type == type; }));
    }
    // Gathers the sprite names of all these tables first, so that one loop can report each name
    // without a sprite.
    std::vector<std::string> sprites = shipped->allBaseplateSprs;
    for (const auto& s : shipped->screwDataScript.allScrewSkin) sprites.insert(sprites.end(), {s.screwSpr, s.screwLockSpr});
    for (const auto& b : shipped->bgDataScript.allBgSkins) sprites.insert(sprites.end(), {b.bgSpr, b.bgPatternSpr});
    for (const auto& t : shipped->screwTypeData.allScrewTypes) sprites.insert(sprites.end(), {t.screwSpr, t.stroke1Spr, t.stroke2Spr});
    for (const auto& r : shipped->dataRewardSprite.rewardTypeInfos) sprites.push_back(r.rwSpr);
    for (const auto& a : CountryScrewDataScriptable::Load().assetScrews) sprites.push_back(a.sprSkrew);
    for (const auto& name : sprites) EXPECT_TRUE(engine::Sprites::Has(name)) << name;
    std::vector<int> ids;
    for (const auto& s : shipped->screwDataScript.allScrewSkin) ids.push_back(s.screwId);
    // Each id equals its position, so a skin's id can be used directly as an index into the unlock
    // list.
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], static_cast<int>(i));
}

// The built-in step lists the level loader reads are on the config, entry for entry, and every shipped
// entry has its board.
TEST_F(ShippedTuningTest, TheConfigHoldsTheShippedStepListsAndEveryEntryHasItsBoard) {
    auto* shipped = Place<GameConfig>("GameConfig");
    for (auto [list, file] : {std::pair{&shipped->levelStage1, LevelStageData::STEP1_FILE},
                              std::pair{&shipped->levelStage2, LevelStageData::STEP2_FILE}}) {
        SCOPED_TRACE(file);
        std::ifstream in(std::string(PLANKORA_TEST_ASSETS) + "/" + file);
        const auto json = nlohmann::json::parse(in);
        // Stops on a difference in length, because the loop below reads both lists with the same
        // index.
        ASSERT_EQ(list->allLevels.size(), json["allLevels"].size());
        ASSERT_GE(list->Count(), 30);
        for (size_t i = 0; i < list->allLevels.size(); ++i) {
            EXPECT_EQ(list->allLevels[i].id, json["allLevels"][i]["id"].get<int>());
            EXPECT_EQ(list->allLevels[i].level, json["allLevels"][i]["level"].get<std::string>());
            EXPECT_TRUE(list->HasBoard(i)) << list->allLevels[i].level;
        }
    }
    LogCapture log(true);
    shipped->CheckMiss();
    EXPECT_EQ(log.Count("Missing"), 0) << log.All();
}

TEST_F(ShippedTuningTest, CheckMissNamesEveryEntryWithoutABoardByStep) {
    // The fixture has already started on the shipped assets, so the application is shut down and
    // started again on a small folder of its own.
    engine::Application::Shutdown();
    const std::string assets = root + "/assets";
    WriteFile(assets + "/levels/step1_01.json", "{}");
    // The first entry is good. The others fail in three ways: no such file, an empty name, and a
    // path with parent steps that is refused although it leads to an existing board.
    WriteFile(assets + "/levels/step1.json", R"({"allLevels": [{"id": 1, "level": "step1_01.json"},
        {"id": 2, "level": "gone.json"}, {"id": 3, "level": ""}, {"id": 4, "level": "../levels/step1_01.json"}]})");
    WriteFile(assets + "/levels/step2.json",
              R"({"allLevels": [{"id": 1, "level": "gone.json"}, {"id": 2, "level": "step1_01.json"}]})");
    StartApplication(assets);
    auto* config = Place<GameConfig>("GameConfig");
    LogCapture log(true);
    config->CheckMiss();
    // The numbers are positions from 0, not ids: id 2 is reported as 1. Step 1 lines carry a 1
    // before the colon and step 2 lines do not.
    for (const char* line : {"Missing 1: 1", "Missing 1: 2", "Missing 1: 3", "Missing: 0"})
        EXPECT_EQ(log.Count(line), 1) << line;
    EXPECT_EQ(log.Count("Missing 1: 0"), 0);
    EXPECT_EQ(log.Count("Missing: 1"), 0);
    EXPECT_LT(log.IndexOf("Missing 1: 3"), log.IndexOf("Missing: 0")) << "step 1 first";
}

TEST_F(ShippedTuningTest, MissingOrBrokenDataFilesFallBackToBuiltInValues) {
    engine::Application::Shutdown();
    const std::string assets = root + "/assets";
    // One member of the wrong type next to a good one: the period falls back to its built-in value
    // while 9 is still taken, so a single mistake does not discard the file.
    WriteFile(assets + "/data/game_config.json", R"({"timeBreakPeriod": "often", "raceLevelToWin": 9})");
    // One skin where at least 15 are needed. The entry from the file stays first, and the table is
    // filled up behind it.
    WriteFile(assets + "/data/skins.json", R"({"allScrewSkin": [{"screwId": 0, "screwName": "only"}]})");
    WriteFile(assets + "/data/backgrounds.json", "{not json");
    StartApplication(assets);
    LogCapture log;
    auto* fallback = Place<GameConfig>("GameConfig");
    const GameConfig builtIn;
    EXPECT_EQ(fallback->raceLevelToWin, 9);
    EXPECT_EQ(fallback->timeBreakPeriod, builtIn.timeBreakPeriod);
    EXPECT_GE(log.Count("timeBreakPeriod"), 1);
    EXPECT_EQ(fallback->screwDataScript.allScrewSkin.front().screwName, "only");
    EXPECT_GE(fallback->screwDataScript.allScrewSkin.size(), 15u);
    EXPECT_EQ(fallback->bgDataScript.allBgSkins, builtIn.bgDataScript.allBgSkins);
    EXPECT_EQ(fallback->screwTypeData.allScrewTypes, builtIn.screwTypeData.allScrewTypes);  // file missing
    // At least one message each for the short skin table, the broken background file and the
    // absent screw types would explain three; the check sets only a lower limit.
    EXPECT_GE(log.Count("Data Error"), 3) << log.All();
}

TEST_F(ShippedTuningTest, DevelopmentSwitchesAreSettingsThatAReleaseBuildIgnores) {
    for (const char* key : {GameConfig::SWITCH_MARKETING, GameConfig::SWITCH_CHEAT_TIME, GameConfig::SWITCH_CHEAT_ART,
                            GameConfig::SWITCH_CHEAT_HOLE})
        engine::Settings::Set(key, "true");
    // Setting values are JSON texts, hence the inner quotes around the word.
    engine::Settings::Set(BuildFlavour::SETTING, "\"release\"");
    auto* release = Place<GameConfig>("Release");
    // All four switches are on in the settings, and none of them may take effect in a release
    // build.
    EXPECT_FALSE(release->isMkt || release->isCheatTime || release->isCheatArt || release->isCheatHole);
    engine::Settings::Set(BuildFlavour::SETTING, "\"development\"");
    auto* development = Place<GameConfig>("Development");
    EXPECT_TRUE(development->isMkt && development->isCheatTime && development->isCheatArt && development->isCheatHole);
    engine::Settings::Set(GameConfig::SWITCH_CHEAT_ART, "false");
    // A config placed after the change sees the new value, so one switch can be turned off while
    // the others stay on.
    EXPECT_FALSE(Place<GameConfig>("Again")->isCheatArt);
}

TEST_F(ShippedTuningTest, TheBuildFlavourDefaultsToTheBuildTypeAndTakesOnlyKnownValues) {
    EXPECT_EQ(BuildFlavour::Name(), BuildFlavour::CompiledDefault());
    engine::Settings::Set(BuildFlavour::SETTING, "\"development\"");
    EXPECT_TRUE(BuildFlavour::IsDevelopment());
    engine::Settings::Set(BuildFlavour::SETTING, "\"release\"");
    EXPECT_TRUE(BuildFlavour::IsRelease());
    LogCapture log;
    // An unknown name is not taken over: the flavour returns to the compiled default, and the bad
    // value is named once in the log.
    engine::Settings::Set(BuildFlavour::SETTING, "\"beta\"");
    EXPECT_EQ(BuildFlavour::Name(), BuildFlavour::CompiledDefault());
    EXPECT_EQ(log.Count("beta"), 1);
}

}  // namespace
