/*
 * Checks how remote values travel from the configuration source into the game's managers, and that
 * start-up settles however it goes. A test changes a copy of the shipped values, hands it to
 * UseRemote(), places the managers, runs a frame so that the service check starts, and then
 * answers the check. The frames after that carry the fetch and the copying of the values. Between
 * the first frame and the answer the managers still hold their scene values, so tests that expect
 * a value to be kept read it there. The other tests cover the country code, the shipped values in
 * play and an answer that comes too late.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "foundation/UserConfigManager.h"
#include "platform/PlatformServices.h"
#include "platform/ScriptedDeviceRegion.h"

namespace {

class RemoteConfigurationTest : public ServicesTest {
protected:
    void StartReady() {
        PlaceAll();
        Frames(1);
        // The first frame has started the check. If nothing were pending, Finish() would have no
        // one to answer.
        ASSERT_TRUE(check->HasPending());
        check->Finish(platform::IServicesCheck::AVAILABLE);
        // The fetch and the copying take several frames after the answer, and the callers look at
        // the values right away.
        RunFrames(10);
    }
};

TEST_F(RemoteConfigurationTest, FixtureValuesReachTheirDestinationsWith64BitValuesNarrowed) {
    nlohmann::json remote = Shipped();
    remote["AOA_FirstOpen"] = true;
    remote["AOA_SwitchApps"] = false;
    remote["canDB"] = false;
    remote["winrateFakeData"] = 35;
    remote["Inter_Capping"] = 90;
    // 4294967296 is 2 to the power of 32, so adding it changes nothing in the low half. The copy
    // keeps that half: 240 here and 1 for levelRace.
    remote["triggerPopCapping"] = 4294967296LL + 240;  // low 32 bits: 240
    remote["levelRace"] = 4294967297LL;                // low 32 bits: 1
    remote["bigLevel"] = 12;
    remote["exchange"] = {{"silver_exchange", 5}, {"silver_exchange_gold", 20}, {"ticket_exchange", 3},
                          {"ticket_exchange_gold", 30}};
    remote["Playtime_Stage2"] = {{"playTime", {{{"level", 1}, {"timePlay", 140}}, {{"level", 2}, {"timePlay", 150}}}}};
    UseRemote(remote);
    StartReady();
    ASSERT_TRUE(backend->is_remote_config_success);
    EXPECT_TRUE(backend->is_remote_config_settled);
    EXPECT_TRUE(ads->AOA_FirstOpen);
    EXPECT_FALSE(ads->AOA_SwitchApps);
    EXPECT_FALSE(manager->canDB);
    EXPECT_FLOAT_EQ(config->percentFakeData, 35.0f);
    EXPECT_FLOAT_EQ(config->cappingInter, 90.0f);
    EXPECT_EQ(config->triggerPopCapping, 240);
    EXPECT_EQ(config->lvUnlockEventRace, 1);
    EXPECT_EQ(config->bigLevelCondition, 12);
    // This key was not changed above, so it must arrive with its shipped value.
    EXPECT_EQ(config->lvUnlockEventTour, remote["levelTour"].get<int>());
    EXPECT_EQ(config->exchange_config, (Exchange_Config{5, 20, 3, 30}));
    // The exchange amounts are kept twice, as one struct and as four single fields. Both must
    // follow the remote object.
    EXPECT_EQ((std::vector<int>{config->silverExchangeAmount, config->silverExchangeGoldAmount,
                                config->ticketExchangeAmount, config->ticketExchangeGoldAmount}),
              (std::vector<int>{5, 20, 3, 30}));
    ASSERT_EQ(config->allPlayTimeStage2.size(), 2u);
    EXPECT_EQ(config->allPlayTimeStage2[1].timePlay, 150);
    EXPECT_EQ(config->skipAdsRewardCountShortCapping, remote["SkipAds_RwShortCapping"].get<int>());
}

TEST_F(RemoteConfigurationTest, AMissingSourceStartsOnTheSceneValuesWithAWarningAndSettles) {
    // The setting is read as JSON, so dump() turns the path into a quoted and escaped string.
    engine::Settings::Set(platform::RemoteConfig::SOURCE_SETTING, nlohmann::json(root + "/absent.json").dump());
    LogCapture log;
    PlaceAll();
    Frames(1);
    // Read before the check is answered, while the fields still hold what the scene gave them.
    const int sceneRace = config->lvUnlockEventRace;
    const float sceneInter = config->cappingInter;
    check->Finish(platform::IServicesCheck::AVAILABLE);
    RunFrames(10);
    EXPECT_FALSE(backend->is_remote_config_success);
    EXPECT_TRUE(backend->is_remote_config_settled);
    // Settled means only that waiting is over. A failed fetch settles too, and success stays false
    // to tell the two apart.
    EXPECT_TRUE(backend->IsRemoteConfigDone());
    EXPECT_EQ(config->lvUnlockEventRace, sceneRace);
    EXPECT_EQ(config->cappingInter, sceneInter);
    EXPECT_GE(log.Count("remote configuration fetch failed"), 1);
}

// A check or a fetch that fails settles start-up: the per-user records are read with their defaults and
// the battle pass counts as switched off, instead of polling for ever.
TEST_F(RemoteConfigurationTest, AFailedStartLetsTheWaitersGoOnWithTheBattlePassOff) {
    struct Case {
        const char* name;
        int status;
        std::string throwOnStart;
        std::string fetchFailure;
    };
    // Start-up breaks at three points: the check answers with a bad status, the check throws as it
    // starts, or the check passes and the fetch then fails. The status of the second case is not
    // used.
    for (const Case& c : {Case{"check unavailable", 2, "", ""}, Case{"check throws", 0, "no services library", ""},
                          Case{"fetch fails", 0, "", "cancelled"}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseRemote(Shipped());
        // Both failures have to be set before the managers are placed, since the check starts on
        // the first frame.
        check->throwOnStart = c.throwOnStart;
        if (!c.fetchFailure.empty()) platform::RemoteConfig::DefaultInstance().ScriptFailure(c.fetchFailure);
        PlaceAll();
        auto* userConfig = Place<UserConfigManager>("UserConfigManager");
        Frames(1);
        // A check that threw has nothing pending, so there is nothing to answer.
        if (check->HasPending()) check->Finish(c.status);
        // The loop stops as soon as the data is there. The limit of 300 frames turns endless
        // waiting into a failed test.
        for (int i = 0; i < 5 * 60 && !userConfig->isGetData; ++i) RunFrames(1);
        EXPECT_FALSE(backend->is_remote_config_success);
        EXPECT_TRUE(backend->is_remote_config_settled);
        EXPECT_TRUE(userConfig->isGetData);
        ASSERT_TRUE(userConfig->battlePassConfigModel.has_value());
        // A status of 1 means the battle pass is on, so the fallback model may hold anything else.
        EXPECT_NE(userConfig->battlePassConfigModel->status, 1);
    }
}

TEST_F(RemoteConfigurationTest, TheMarketingBuildTakesFixedSkipAdsCappings) {
    nlohmann::json remote = Shipped();
    // The remote values differ from the fixed 3, 5 and 24 expected below, so a value copied by
    // mistake would show.
    remote["SkipAds_RwShortCapping"] = 9;
    remote["SkipAds_RwLongCapping"] = 11;
    remote["SkipAds_TimeLongCapping"] = 48;
    UseRemote(remote);
    PlaceAll();
    // The flag must be set before the values are copied, as that is when the fixed numbers replace
    // the remote ones.
    config->isMkt = true;
    Frames(1);
    check->Finish(platform::IServicesCheck::AVAILABLE);
    RunFrames(10);
    ASSERT_TRUE(backend->is_remote_config_success);
    EXPECT_EQ(config->skipAdsRewardCountShortCapping, 3);
    EXPECT_EQ(config->skipAdsRewardCountLongCapping, 5);
    EXPECT_EQ(config->skipAdsShowAfterBuyCappingTime, 24);
    EXPECT_EQ(Save().rewardSkipAdsCountTarget, 3);  // isFirstSkipAds is set in a new record
}

// A missing key differs from a bad value: it does not keep the scene value but writes false or 0,
// and leaves one log line per key.
TEST_F(RemoteConfigurationTest, AKeyTheSourceLacksWritesFalseOrZeroAndIsLogged) {
    nlohmann::json remote = Shipped();
    remote.erase("Allow_Ads_LoseTime");
    remote.erase("DailyReward_OpenLevel");
    UseRemote(remote);
    LogCapture log;
    StartReady();
    ASSERT_TRUE(backend->is_remote_config_success);
    EXPECT_FALSE(config->allowAdsLoseTime);
    EXPECT_EQ(config->openDailyRewardLevel, 0);
    EXPECT_EQ(log.Count("remote key Allow_Ads_LoseTime is missing"), 1);
    EXPECT_EQ(log.Count("remote key DailyReward_OpenLevel is missing"), 1);
}

TEST_F(RemoteConfigurationTest, NegativeValuesAndExchangeAmountsOfZeroKeepThePreviousValues) {
    nlohmann::json remote = Shipped();
    remote["timeDailyChallenge"] = -30;
    // 3000000000 fits 64 bits but not 32, and its low half reads as 3000000000 - 4294967296 =
    // -1294967296. The sign is therefore checked after narrowing.
    remote["levelTour"] = 3000000000LL;  // narrows to a negative level
    remote["Inter_Capping"] = -5;
    remote["SkipAds_RwLongCapping"] = -1;
    // One amount of 0 rejects the whole object. The valid 5 for silver is not taken either, so the
    // four prices always come from the same set.
    remote["exchange"] = {{"silver_exchange", 5}, {"silver_exchange_gold", 0}, {"ticket_exchange", 3},
                          {"ticket_exchange_gold", 30}};
    remote["Playtime_Stage2"] = {{"playTime", {{{"level", 1}, {"timePlay", -140}}}}};
    UseRemote(remote);
    LogCapture log;
    PlaceAll();
    Frames(1);
    // The kept values are compared with these, taken after the scene is set up and before any
    // remote value can arrive.
    const int sceneDaily = config->dailyChallengeTime;
    const int sceneTour = config->lvUnlockEventTour;
    const float sceneInter = config->cappingInter;
    const int sceneLong = config->skipAdsRewardCountLongCapping;
    const int sceneSilver = config->silverExchangeAmount;
    const auto sceneExchange = config->exchange_config;
    const auto scenePlayTimes = config->allPlayTimeStage2.size();
    check->Finish(platform::IServicesCheck::AVAILABLE);
    RunFrames(10);
    ASSERT_TRUE(backend->is_remote_config_success);
    EXPECT_EQ(config->dailyChallengeTime, sceneDaily);
    EXPECT_EQ(config->lvUnlockEventTour, sceneTour);
    EXPECT_EQ(config->cappingInter, sceneInter);
    EXPECT_EQ(config->skipAdsRewardCountLongCapping, sceneLong);
    EXPECT_EQ(config->silverExchangeAmount, sceneSilver);
    EXPECT_EQ(config->exchange_config, sceneExchange);
    EXPECT_EQ(config->allPlayTimeStage2.size(), scenePlayTimes);
    // The four are timeDailyChallenge, levelTour, Inter_Capping and SkipAds_RwLongCapping. The
    // exchange and the play times have messages of their own, counted below.
    EXPECT_EQ(log.Count("is negative"), 4);
    EXPECT_EQ(log.Count("exchange holds an amount of 0 or below"), 1);
    EXPECT_EQ(log.Count("Playtime_Stage2 holds a negative"), 1);
    EXPECT_EQ(config->lvUnlockEventRace, remote["levelRace"].get<int>());  // the other keys still copied
}

// A remote integer that holds no number, or one beyond 64 bits, is bad input: logged, the previous value
// kept. One beyond 32 bits keeps its low 32 bits, and a capping, level or timer that comes out negative
// that way is bad input too.
TEST_F(RemoteConfigurationTest, RemoteIntegersThatAreNoNumberOrOutOfRangeKeepThePreviousValues) {
    struct Case {
        const char* key;
        nlohmann::json value;
        // A pointer to member lets each row name the field its key is copied to, so one loop can
        // fill and check them all.
        int GameConfig::*field;
        const char* logged;  // after "remote key <key> "; empty: the value is taken
        int taken;
    };
    // Text, a boolean, an object and a number beyond 64 bits are refused. 2147483648 is one above
    // the largest int and narrows to -2147483648, which is refused as negative. 4294967296 + 75
    // leaves 75. 1e10 is written as a floating-point number but is whole, so it is taken:
    // 10000000000 - 2 * 4294967296 = 1410065408.
    const Case cases[] = {
        {"triggerPopCapping", "abc", &GameConfig::triggerPopCapping, R"(holds "abc", not an integer)", 0},
        {"share_Capping", true, &GameConfig::shareCapping, R"(holds "true", not an integer)", 0},
        {"levelRace", 1e300, &GameConfig::lvUnlockEventRace, R"(holds "1e+300", not an integer)", 0},
        {"bigLevel", "", &GameConfig::bigLevelCondition, R"(holds "", not an integer)", 0},
        {"levelTour", {{"a", 1}}, &GameConfig::lvUnlockEventTour, R"(holds "{"a":1}", not an integer)", 0},
        {"DailyReward_OpenLevel", 2147483648LL, &GameConfig::openDailyRewardLevel, "is negative (-2147483648)", 0},
        {"timeDailyChallenge", 4294967296LL + 75, &GameConfig::dailyChallengeTime, "", 75},
        {"delayTimeNoti", 1e10, &GameConfig::delayTimeNoti, "", 1410065408},  // 10^10 in its low 32 bits
    };
    nlohmann::json remote = Shipped();
    for (const Case& c : cases) remote[c.key] = c.value;
    // cappingInter is a float, so it does not fit the table of int fields and is checked on its
    // own.
    remote["Inter_Capping"] = "ninety";
    UseRemote(remote);
    LogCapture log;
    PlaceAll();
    Frames(1);
    // Values that differ from the 0 a silent coercion would give.
    for (std::size_t i = 0; i < std::size(cases); ++i) config->*cases[i].field = 1000 + static_cast<int>(i);
    config->cappingInter = 45;
    check->Finish(platform::IServicesCheck::AVAILABLE);
    RunFrames(10);
    ASSERT_TRUE(backend->is_remote_config_success);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.key);
        // An empty text in logged marks a row whose value is taken. The other rows must keep their
        // number and be logged exactly once.
        if (*c.logged) {
            EXPECT_EQ(config->*c.field, 1000 + static_cast<int>(i));
            EXPECT_EQ(log.Count(std::string("Backend Error: remote key ") + c.key + " " + c.logged), 1);
        } else {
            EXPECT_EQ(config->*c.field, c.taken);
        }
    }
    EXPECT_EQ(config->cappingInter, 45.0f);
    EXPECT_EQ(log.Count(R"(remote key Inter_Capping holds "ninety", not an integer)"), 1);
}

TEST_F(RemoteConfigurationTest, AKeyThatCannotBeCopiedDoesNotStopTheOthers) {
    nlohmann::json remote = Shipped();
    remote["levelRace"] = 13;
    UseRemote(remote);
    // Only three managers are placed, so some keys have no object to go to. Each of those is
    // logged and skipped, and levelRace, which does have one, must still arrive.
    data = PlaceDataManager();
    config = Place<GameConfig>("GameConfig");
    backend = Place<BackendManager>("BackendManager");  // no game manager, no ad gate
    LogCapture log;
    Frames(1);
    check->Finish(platform::IServicesCheck::AVAILABLE);
    RunFrames(10);
    EXPECT_TRUE(backend->is_remote_config_success);
    EXPECT_EQ(config->lvUnlockEventRace, 13);
    EXPECT_EQ(log.Count("remote key canDB not copied: GameManager does not exist yet"), 1);
    // Three keys belong to the ads manager, and each is reported by itself.
    EXPECT_EQ(log.Count("AdsManager does not exist yet"), 3);
}

// The code names database nodes, so a saved code that is not two letters is replaced too.
TEST_F(RemoteConfigurationTest, AnEmptyOrUnusableCountryCodeTakesTheDeviceRegion) {
    struct Case {
        std::string saved;
        std::string region;
        std::string expected;
    };
    // A usable saved code wins over the region, and fr is only put in upper case, not replaced by
    // VN. ../x has no use and gives way to the region. With U/S and no region, or with the region
    // v1, nothing usable is left and the code stays empty.
    for (const Case& c : {Case{"", "VN", "VN"}, Case{"FR", "VN", "FR"}, Case{"", "", ""}, Case{"fr", "VN", "FR"},
                          Case{"../x", "VN", "VN"}, Case{"U/S", "", ""}, Case{"", "v1", ""}}) {
        SCOPED_TRACE(c.saved + "/" + c.region);
        TearDown();
        SetUp();
        auto region = std::make_shared<platform::ScriptedDeviceRegion>();
        region->region = c.region;
        // The region is set before the managers are placed, so it is there when start-up looks for
        // a country.
        platform::PlatformServices::SetDeviceRegion(region);
        UseRemote(Shipped());
        PlaceAll();
        Frames(1);
        Save().countryCode = c.saved;
        check->Finish(platform::IServicesCheck::AVAILABLE);
        RunFrames(3);
        EXPECT_EQ(Save().countryCode, c.expected);
        EXPECT_EQ(backend->countryCode, c.expected);
        // The database reference is made even when the country code ends up empty.
        EXPECT_TRUE(backend->reference.IsValid());
        // The device region is static, so it is taken out again before the next case and the tests
        // that follow.
        platform::PlatformServices::SetDeviceRegion(nullptr);
    }
}

// The values the game plays with, the shipped data file overlaid by the shipped remote values, keep
// every feature on: the switches are on, the features open at levels a player reaches, and the counts
// and prices that drive them are positive.
TEST_F(RemoteConfigurationTest, TheShippedValuesInPlayKeepEveryFeatureOn) {
    UseRemote(Shipped());
    PlaceAll();
    auto* userConfig = Place<UserConfigManager>("UserConfigManager");
    Frames(1);
    check->Finish(platform::IServicesCheck::AVAILABLE);
    // The per-user records arrive some frames after the remote values, so this waits for them, for
    // 300 frames at most.
    for (int i = 0; i < 5 * 60 && !userConfig->isGetData; ++i) RunFrames(1);
    ASSERT_TRUE(backend->is_remote_config_success);
    ASSERT_TRUE(userConfig->isGetData);

    struct Switch {
        const char* name;
        bool on;
    };
    // The app-open ads have three switches, and one of them being on is enough. Each other entry
    // must be on by itself.
    for (const Switch& s : {Switch{"isAllowRating", config->isAllowRating}, Switch{"canTournament", config->canTournament},
                            Switch{"canRace", config->canRace}, Switch{"isAllowLimitedOffer", config->isAllowLimitedOffer},
                            Switch{"allowAdsLoseTime", config->allowAdsLoseTime}, Switch{"canThres", config->canThres},
                            Switch{"skipAdsTimeCapping", config->skipAdsTimeCapping},
                            Switch{"skipAdsRewardCapping", config->skipAdsRewardCapping}, Switch{"canDB", manager->canDB},
                            Switch{"app-open ads", ads->AOA_SessionStart || ads->AOA_SwitchApps || ads->AOA_FirstOpen}})
        EXPECT_TRUE(s.on) << s.name;
    ASSERT_TRUE(userConfig->battlePassConfigModel.has_value());
    EXPECT_EQ(userConfig->battlePassConfigModel->status, 1) << "the battle pass";
    EXPECT_EQ(userConfig->boosterConfigData.status, 1) << "the start boosters";

    // Opening levels within the shipped boards, so a player meets each feature.
    const nlohmann::json step1 =
        nlohmann::json::parse(ReadFile(std::string(PLANKORA_TEST_ASSETS) + "/levels/step1.json"));
    // The number of shipped boards is the highest level a feature may open at. A later opening
    // would mean the player runs out of boards first.
    const int levels = static_cast<int>(step1["allLevels"].size());
    struct Opening {
        const char* name;
        int level;
    };
    for (const Opening& o : {Opening{"daily reward", config->openDailyRewardLevel},
                             Opening{"daily challenge", config->dailyChallengeOpenLevel},
                             Opening{"race", config->lvUnlockEventRace}, Opening{"tournament", config->lvUnlockEventTour},
                             Opening{"endless treasure", config->levelStartEndlessTreasure},
                             Opening{"leaderboard", config->LeaderBoardLvLog},
                             Opening{"start boosters", userConfig->boosterConfigData.levelRequest},
                             Opening{"battle pass", userConfig->battlePassConfigModel->levelRequest}}) {
        // Level 0 or below would not be a real opening level, so the range is 1 up to the number
        // of boards, both included.
        EXPECT_GE(o.level, 1) << o.name;
        EXPECT_LE(o.level, levels) << o.name;
    }
    EXPECT_GT(config->spinTarget, 0);
    EXPECT_FALSE(config->tourStageLevels.empty());
    // An empty list would pass this loop unnoticed, which is why the line above checks for that
    // first.
    for (int stage : config->tourStageLevels) EXPECT_GT(stage, 0);
    EXPECT_FALSE(config->raceStageLevels.empty());
    EXPECT_GT(config->raceLevelToWin, 0);
    EXPECT_GT(config->eventBracketCount, 0);
    EXPECT_GT(config->slotMax, 0);
    EXPECT_GT(config->timeRefill, 0);
    EXPECT_FALSE(config->allPlayTimeStage2.empty());
    for (const auto& entry : config->allPlayTimeStage2) EXPECT_GT(entry.timePlay, 0) << "level " << entry.level;
    for (int amount : {config->silverExchangeAmount, config->silverExchangeGoldAmount, config->ticketExchangeAmount,
                       config->ticketExchangeGoldAmount})
        EXPECT_GT(amount, 0);
}

// The check's answer arrives on a worker thread; a manager gone by then is not touched: nothing is
// fetched or copied, nothing is reported, and a manager placed later waits for its own answer.
TEST_F(RemoteConfigurationTest, ACheckAnsweringAfterTheManagerIsGoneTouchesNothing) {
    nlohmann::json remote = Shipped();
    // 97 and 13 are what would land in the configuration if the late answer still set off a fetch.
    remote["Inter_Capping"] = 97;
    remote["levelRace"] = 13;
    UseRemote(remote);
    PlaceAll();
    Frames(1);
    ASSERT_TRUE(check->HasPending());
    const float sceneInter = config->cappingInter;
    const int sceneRace = config->lvUnlockEventRace;
    engine::Destroy(backend->gameObject());
    // Destroying takes effect with the frame. Only after it does Ins no longer point to the
    // manager.
    Frames(1);
    EXPECT_FALSE(BackendManager::Ins);
    LogCapture log;
    // Start-up may have logged events already. They are cleared so that the empty list below
    // speaks only for the time after the late answer.
    analytics->Clear();
    check->Finish(platform::IServicesCheck::AVAILABLE);
    RunFrames(10);
    EXPECT_EQ(platform::RemoteConfig::DefaultInstance().PendingFetches(), 0);
    EXPECT_EQ(config->cappingInter, sceneInter) << "no values were fetched and copied";
    EXPECT_EQ(config->lvUnlockEventRace, sceneRace);
    // The late answer must not even switch on debug logging, which an available answer does for a
    // living manager.
    EXPECT_FALSE(check->debugLogLevel);
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_EQ(log.Count("Backend"), 0) << log.All();

    auto* next = Place<BackendManager>("BackendManager");
    Frames(1);
    ASSERT_EQ(BackendManager::Ins.get(), next);
    // The new manager starts a check of its own. It may not take over the one that was answered
    // for the old manager.
    EXPECT_EQ(check->starts, 2);
    EXPECT_FALSE(next->BackendReady()) << "the old answer is not the new manager's";
    EXPECT_TRUE(next->BackendIniting());
    // Without an answer of its own the new manager must stay in its initialising state and copy
    // nothing, however many frames pass.
    RunFrames(5);
    EXPECT_EQ(config->cappingInter, sceneInter);
    check->Finish(platform::IServicesCheck::AVAILABLE);
    RunFrames(10);
    EXPECT_TRUE(next->is_remote_config_success);
    // Now 97 does arrive. The source was usable all along, so the unchanged values above were due
    // to the missing manager and not to a failed fetch.
    EXPECT_FLOAT_EQ(config->cappingInter, 97.0f);
}

}  // namespace
