#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "foundation/BgSkinScriptable.h"
#include "foundation/EndlessTreasureDataScriptable.h"
#include "foundation/GameConfigRecords.h"
#include "foundation/LevelPoolScriptable.h"
#include "foundation/LevelStageData.h"
#include "foundation/RewardTypes.h"
#include "foundation/RewardsSpriteDataScriptable.h"
#include "foundation/ScrewSkinScriptable.h"
#include "foundation/ScrewTypeScriptable.h"
#include "foundation/SingletonComponent.h"

namespace engine {
class Material;
class Routine;
class Sprite;
}  // namespace engine

// The game's tuning values, read directly by every subsystem. They come from the constructor, then the
// data files under assets/ (what a scene would set, loaded when the object wakes), then remote
// configuration (BackendManager::RefrectProperties). Also runs the start-up set-ups GameManager calls
// and keeps the skip-ads clock.
class GameConfig : public SingletonComponent<GameConfig> {
public:
    static constexpr const char* FILE = "data/game_config.json";
    static constexpr const char* BASEPLATES_FILE = "data/baseplates.json";
    // Development switches: settings honoured only in a development build.
    static constexpr const char* SWITCH_MARKETING = "dev.marketing_build";
    static constexpr const char* SWITCH_CHEAT_TIME = "dev.cheat_time";
    static constexpr const char* SWITCH_CHEAT_ART = "dev.cheat_art";
    static constexpr const char* SWITCH_CHEAT_HOLE = "dev.cheat_hole";

    GameConfig();
    ~GameConfig() override;

    ScrewSkinScriptable screwDataScript;
    std::vector<std::string> allBaseplateSprs;  // sprite ids, one per baseplate
    std::vector<std::shared_ptr<engine::Material>> allBaseplateMats;
    ScrewTypeScriptable screwTypeData;
    LevelStageData levelStage1;  // first-step boards
    LevelStageData levelStage2;  // second-step boards
    int screwSkinCount = 0;
    bool isMkt = false;
    bool isCheatTime = false;
    bool isCheatArt = false;
    bool isCheatHole = false;
    std::vector<Level_PlayTime> allPlayTimeStage2;
    BgSkinScriptable bgDataScript;
    std::string currentBg;
    std::string currentBgPattern;
    bool isAllowRating = false;
    bool isRealRating = false;
    int tourTimeLong = 0;  // minutes
    std::vector<int> tourStageLevels;
    std::vector<RewardUnit> tourRewards;
    bool canTournament = false;
    float percentFakeData = 0;
    int raceTimeLong = 0;
    std::vector<int> raceStageLevels;
    std::vector<RewardUnit> raceRewards;
    bool canRace = false;
    int raceLevelToWin = 0;
    int lvUnlockEventRace = 0;
    int lvUnlockEventTour = 0;
    bool canPopDailyReward = true;
    int openDailyRewardLevel = 4;
    bool isShownStarterPack = false;
    bool isPlayedGame = false;
    int dailyChallengeTime = 0;
    std::string dailyPlayDate;
    int dailyRetry = 0;
    bool isCompleteCurrentDaily = false;
    bool isPlayCurrentDaily = false;
    std::map<std::string, std::string> countryData;  // country code to name
    int dailyChallengeOpenLevel = 5;
    std::string shareTexture;
    std::vector<RewardUnit> rewardVip3;
    std::vector<RewardUnit> rewardVip7;
    std::vector<RewardUnit> rewardVip30;
    bool isLoadGame = false;
    bool isOpen3 = false;
    bool isOpen7 = false;
    bool isOpen30 = false;
    float timePlayScale = 1;
    int triggerPopCapping = 300;
    engine::DateTime lastTriggerPop;
    std::shared_ptr<engine::Material> bracketEventMat;
    bool isBracketEvent = false;
    int eventBracketCount = 0;
    int shareCapping = 0;
    std::vector<LevelPair> allExtraLevelPairs;
    std::map<int, int> extraLevelPairsDictionary;
    bool isAllowLimitedOffer = false;
    bool isOnLimitedOffer = false;
    int triggerPopLimitedOfferCapping = 300;
    engine::DateTime lastLimitedOfferTrigger;
    bool allowCountAds = false;
    int timeRefill = 0;
    int slotMax = 0;
    int delayTimeNoti = 0;  // minutes
    std::vector<std::string> messNoti;
    int currentVersion = 0;
    LevelPoolScriptable newLevelPool;
    std::vector<LevelPoolScriptable> allLevelPools;
    int spinTarget = 10;
    float cappingInter = 0;
    engine::DateTime lastInterCapping;
    float cappingInterAfterAds = 0;
    engine::DateTime lastInterCappingAfterAds;
    std::vector<RewardUnit> allVip3;
    std::vector<RewardUnit> allVip7;
    std::vector<RewardUnit> allVip30;
    int LeaderBoardLvLog = 0;
    int skipAdsRewardCountShortCapping = 0;
    int skipAdsRewardCountLongCapping = 0;
    int skipAdsShowAfterBuyCappingTime = 0;  // hours
    engine::DateTime endSkipAdsTime;
    engine::DateTime endSkipAdsOfferTime;
    bool skipAdsTimeCapping = false;
    bool skipAdsRewardCapping = false;
    bool canSkipAds = false;
    bool isReplaySkipAds = false;
    RewardsSpriteDataScriptable dataRewardSprite;
    int levelStartEndlessTreasure = 0;
    EndlessTreasureDataScriptable dataEndlessTreasures;
    std::vector<int> sumCountEventLevels;
    std::vector<int> sumEventPushLevels;
    int countLevelTemp = 0;
    int timeBreakPeriod = 0;  // minutes
    bool allowAdsLoseTime = true;
    Exchange_Config exchange_config;
    int silverExchangeAmount = 0;
    int silverExchangeGoldAmount = 0;
    int ticketExchangeAmount = 0;
    int ticketExchangeGoldAmount = 0;
    bool canThres = false;
    int numOfThres = 0;
    std::vector<float> allThres;
    int bigLevelCondition = 0;

    void Awake() override;
    void OnEnable() override;

    // Reads the data files (tuning values and asset tables) and the development switches. Awake does it.
    void LoadSceneValues();

    void SetupScrewSkinConfig();
    void SetupDayPlayed();
    void SetupDailyChallenge();
    void SetupSkipAds();
    void CheckRemainSkipAdsTime();
    void CheckCappingAfterRemainTime();
    bool AllowSkipAdsRewardCount() const;
    float CheckTimeBonus();
    bool IsAllowSumEvent() const;
    bool IsAllowSumPushEvent() const;
    // Row id of the screw skin table; an id outside the table gives row 0 (logged).
    const ScrewSkinData& GetScrewData(int id) const;
    std::string GetScrewSkin(int id) const;
    // The icon of the first row of that type, null when none.
    std::shared_ptr<engine::Sprite> GetSpriteReward(RewardType type) const;
    void LoadThres(const std::string& thressConfig);
    // Development: logs the per-level remote record list for levels 1 to countLevelTemp - 1.
    void GenJsonTest() const;
    // Development: logs "Missing 1: i" for every step-1 entry i without a board, then "Missing: i" for
    // every such step-2 entry.
    void CheckMiss() const;

    // Seconds of ad-free time the running countdown still counts (0 when none runs).
    long long SkipAdsRemainSeconds() const { return skipAdsRemain; }

private:
    engine::Routine CountDownSkipAds(long long remain);
    void EndSkipAds();
    void ReadTuningFile();
    void ReadBaseplatesFile();
    void ReadDevelopmentSwitches();

    engine::Coroutine skipAdsCountDown;
    long long skipAdsRemain = 0;
};
