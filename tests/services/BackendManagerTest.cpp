/*
 * Runs the backend against a remote configuration file and checks how its values reach GameConfig,
 * GameManager and the save record. A test edits the shipped values, hands them to UseRemote,
 * places the managers and steps frames until the success flag is set. The cases cover delay,
 * missing keys, unreadable records, failed fetches and absent destinations, because each has its
 * own rule for what is overwritten and what is kept.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "foundation/FoundationFixture.h"
#include "services/BackendManager.h"

namespace {

class BackendManagerTest : public FoundationTest {
protected:
    void UseRemote(const nlohmann::json& values) {
        const std::string path = root + "/remote.json";
        WriteFile(path, values.dump());
        // Settings take JSON text, so the path is dumped as a JSON string, which adds the quotes
        // and escapes it needs.
        engine::Settings::Set(platform::RemoteConfig::SOURCE_SETTING, nlohmann::json(path).dump());
    }
    void PlaceAll() {
        PlaceCore();
        backend = Place<BackendManager>("BackendManager");
    }
    // Frames of 1/60 s with the file reads finished before each.
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            // Waiting for the file read before each frame makes the result depend on the frame
            // count and not on disk speed.
            platform::RemoteConfig::DefaultInstance().WaitIdle(5);
            Frames(1);
        }
    }
    static nlohmann::json Shipped() {
        return nlohmann::json::parse(ReadFile(std::string(PLANKORA_TEST_ASSETS) + "/remote_config.json"));
    }
    BackendManager* backend = nullptr;
};

TEST_F(BackendManagerTest, RemoteValuesAreCopiedOnTheMainThreadAfterTheFetchCompletes) {
    nlohmann::json remote = Shipped();
    remote["winrateFakeData"] = 35;
    remote["Inter_Capping"] = 90;
    // The numbers exceed 32 bits on purpose: 2^32 + 1 must arrive as 1 and 2^32 + 12 as 12, so the
    // copy keeps the low bits and does not clamp.
    remote["levelRace"] = 4294967297LL;  // low 32 bits: 1
    remote["levelTour"] = 4294967296LL + 12;  // low 32 bits: 12
    remote["exchange"] = {{"silver_exchange", 5}, {"silver_exchange_gold", 20}, {"ticket_exchange", 3},
                          {"ticket_exchange_gold", 30}};
    remote["Playtime_Stage2"] = {{"playTime", {{{"level", 1}, {"timePlay", 140}}, {{"level", 2}, {"timePlay", 150}}}}};
    remote["canDB"] = false;
    UseRemote(remote);
    platform::RemoteConfig::DefaultInstance().ScriptDelay(1.5);
    PlaceAll();
    const float sceneFake = 30;
    // The scripted delay is 1.5 s, or 90 frames of 1/60 s. After 80 frames nothing may have
    // changed yet; 20 more make 100 and pass the delay.
    RunFrames(80);
    EXPECT_FALSE(backend->is_remote_config_success);
    EXPECT_EQ(config->percentFakeData, sceneFake);
    RunFrames(20);
    ASSERT_TRUE(backend->is_remote_config_success);
    EXPECT_FLOAT_EQ(config->percentFakeData, 35.0f);
    EXPECT_FLOAT_EQ(config->cappingInter, 90.0f);
    EXPECT_EQ(config->lvUnlockEventRace, 1);
    EXPECT_EQ(config->lvUnlockEventTour, 12);
    EXPECT_EQ(config->exchange_config, (Exchange_Config{5, 20, 3, 30}));
    // The exchange record is kept whole and also spread over four separate fields, so both forms
    // must agree.
    EXPECT_EQ(config->silverExchangeAmount, 5);
    EXPECT_EQ(config->silverExchangeGoldAmount, 20);
    EXPECT_EQ(config->ticketExchangeAmount, 3);
    EXPECT_EQ(config->ticketExchangeGoldAmount, 30);
    EXPECT_EQ(config->allPlayTimeStage2, (std::vector<Level_PlayTime>{{1, 140}, {2, 150}}));
    EXPECT_FALSE(manager->canDB);
    EXPECT_EQ(data->dataSaved.rewardSkipAdsCountTarget, config->skipAdsRewardCountShortCapping);
}

TEST_F(BackendManagerTest, AKeyTheServiceDoesNotHoldOverwritesWithFalseOrZero) {
    nlohmann::json remote = Shipped();
    // Plain values have no fallback to the scene: a missing flag becomes false and a missing
    // number 0.
    remote.erase("Allow_Ads_LoseTime");
    remote.erase("triggerPopCapping");
    UseRemote(remote);
    PlaceAll();
    RunFrames(10);
    ASSERT_TRUE(backend->is_remote_config_success);
    EXPECT_FALSE(config->allowAdsLoseTime);
    EXPECT_EQ(config->triggerPopCapping, 0);
}

TEST_F(BackendManagerTest, AMarketingBuildTakesFixedSkipAdsCappings) {
    // The settings are in place before the managers are created. The remote values 11, 12 and 13
    // differ from the fixed 3, 5 and 24, so a remote value slipping through would be seen.
    engine::Settings::Set("build_flavour", "\"development\"");
    engine::Settings::Set(GameConfig::SWITCH_MARKETING, "true");
    nlohmann::json remote = Shipped();
    remote["SkipAds_RwShortCapping"] = 11;
    remote["SkipAds_RwLongCapping"] = 12;
    remote["SkipAds_TimeLongCapping"] = 13;
    UseRemote(remote);
    PlaceAll();
    RunFrames(10);
    ASSERT_TRUE(config->isMkt);
    EXPECT_EQ(config->skipAdsRewardCountShortCapping, 3);
    EXPECT_EQ(config->skipAdsRewardCountLongCapping, 5);
    EXPECT_EQ(config->skipAdsShowAfterBuyCappingTime, 24);
}

TEST_F(BackendManagerTest, UnreadableRecordsKeepTheirDestinationsAndTheCopyStillSucceeds) {
    nlohmann::json remote = Shipped();
    // One record is missing and the other is broken text. Unlike plain values, both leave their
    // destination as it was, and neither stops the rest of the copy.
    remote.erase("Playtime_Stage2");
    remote["exchange"] = "{broken";
    UseRemote(remote);
    PlaceAll();
    const auto sceneTimes = config->allPlayTimeStage2;
    const int sceneAmount = config->ticketExchangeAmount;
    RunFrames(10);
    ASSERT_TRUE(backend->is_remote_config_success);
    EXPECT_EQ(config->allPlayTimeStage2, sceneTimes);
    EXPECT_EQ(config->ticketExchangeAmount, sceneAmount);
}

TEST_F(BackendManagerTest, TheTargetFollowsTheShortCappingOnlyBeforeTheFirstOffer) {
    nlohmann::json remote = Shipped();
    remote["SkipAds_RwShortCapping"] = 7;
    UseRemote(remote);
    PlaceAll();
    Frames(1);
    // With the first-offer flag already false, the new capping of 7 reaches the configuration but
    // the player's running target stays at 4.
    data->dataSaved.isFirstSkipAds = false;
    data->dataSaved.rewardSkipAdsCountTarget = 4;
    RunFrames(10);
    ASSERT_TRUE(backend->is_remote_config_success);
    EXPECT_EQ(config->skipAdsRewardCountShortCapping, 7);
    EXPECT_EQ(data->dataSaved.rewardSkipAdsCountTarget, 4);
}

// Each key is guarded on its own: a missing destination is logged and the copy still completes.
TEST_F(BackendManagerTest, AMissingDestinationIsLoggedAndTheCopyStillCompletes) {
    UseRemote(Shipped());
    // Only the data manager and the backend are placed, so there is no GameConfig to copy into.
    data = PlaceDataManager();
    backend = Place<BackendManager>("BackendManager");
    LogCapture log;
    RunFrames(10);
    EXPECT_TRUE(backend->is_remote_config_success);
    // A lower bound, since more than one key can log the same message.
    EXPECT_GE(log.Count("GameConfig does not exist"), 1);
}

TEST_F(BackendManagerTest, AFailedFetchLeavesTheFlagClearAndTheSceneValues) {
    UseRemote(Shipped());
    // Scripted before PlaceAll, so the backend's fetch is the one that fails.
    platform::RemoteConfig::DefaultInstance().ScriptFailure("cancelled");
    PlaceAll();
    const int sceneRace = config->lvUnlockEventRace;
    RunFrames(30);
    EXPECT_FALSE(backend->is_remote_config_success);
    EXPECT_EQ(config->lvUnlockEventRace, sceneRace);
}

TEST_F(BackendManagerTest, ALaterCopyDestroysItsOwnObject) {
    PlaceAll();
    // The reference tests false once its object is destroyed, whereas a plain pointer would dangle
    // and could not be checked.
    engine::Ref<BackendManager> second(Place<BackendManager>("Second"));
    Frames(1);
    EXPECT_EQ(BackendManager::Ins.get(), backend);
    EXPECT_FALSE(second);
}

}  // namespace
