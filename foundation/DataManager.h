#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/json/JsonRecordFwd.h"
#include "foundation/PrefKeys.h"
#include "foundation/RewardTypes.h"
#include "foundation/SingletonComponent.h"
#include "foundation/CountryRecord.h"
#include "foundation/PlayerRecord.h"
#include "foundation/VipInfo.h"

namespace engine {
class Routine;
}

// Owns the player's one save record: loads it once per run, applies the new-day resets, and writes it
// to the preference store on every pause, resume and quit and whenever a subsystem asks.
class DataManager : public SingletonComponent<DataManager> {
public:
    // The player's whole persistent state. Subsystems change its fields in place and rely on a later
    // save. Stored as compact JSON, fields in declaration order (firstOpenTime and allLevelPools excepted).
    struct Data {
        Data();

        bool isNew = true;
        int timeInstall = 0;   // day number of the first start
        int timeLastOpen = 0;  // day number of the last load
        int daysPlayed = 1;
        int totalDays = 0;
        int totalSession = 0;
        int timeStartBreak = 0;  // minute number of the last break stamp
        int level = 0;
        int indexLevel = 0;
        bool isNextLevel = false;
        int coin = 0;
        int currentDailyReward = 0;
        int lastDailyDay = 0;
        bool isResetDaily = false;
        int lastExtraDay = 0;
        bool isMusicOn = true;
        bool isSoundOn = true;
        bool isVibrate = true;
        bool isNoAds = false;
        bool isStarterPack = false;
        bool isAdsPack = false;
        bool isStarterPack_Spring = false;
        bool isStarterPack_Valentine = false;
        bool isStarterPack_WhiteValentine = false;
        int currentScrewSkin = 0;
        std::vector<bool> screwSkinUnlockStatus{true};
        int currentBaseplate = 0;
        std::vector<bool> baseplateUnlockStatus{true};
        int currentScrew = 0;
        std::vector<bool> screwUnlockStatus{true};
        int easyDuration = 0;
        int hardDuration = 0;
        int cp_start_norm = 0;
        int cp_start_hard = 0;
        int easyRetry = 0;
        int hardRetry = 0;
        int easyTimeHit = 0;
        int cp_complete_norm = 0;
        bool isFirstPurchased = false;
        engine::DateTime firstOpenTime;  // not stored
        int countDayPlayed = 0;
        int currentDayPlayed = 0;
        int fbSumFailCount = 0;
        int fbSumStartCount = 0;
        int fbSumBoosterHoleCount = 0;
        int fbSumBoosterUnscrewCount = 0;
        int fbSumBoosterUndoCount = 0;
        int fbSumBoosterHintCount = 0;
        int fbSumBoosterReplayCount = 0;
        int fbSumAdsCount = 0;
        int fbSumDailyChallengeCount = 0;
        int fbSumTournamentCount = 0;
        int fbSumRaceCount = 0;
        int fbSumBoosterHammer = 0;
        int fbSumBoosterStartingTime = 0;
        int fbSumBoosterStartingBomb = 0;
        int fbSumBoosterReviveBomb = 0;
        std::string countryCode;
        std::vector<CountryRecord> countryRecordsScore;
        int totalUser = 0;
        int totalScore = 0;
        int totalWinCount = 0;
        int userRank = -1;
        std::optional<std::vector<CountryRecord>> countryRecordsWinCount;  // unset until the leaderboard sets it
        std::string userID = "Player";
        bool isGetLeaderBoard = false;
        int currentBackgroundSkin = 0;
        std::vector<bool> backgroundSkinUnlockStatus{true};
        bool isRate = false;
        int ticket = 0;
        bool ticketInfinity = false;
        bool isFirstStart = true;
        std::vector<PlayerRecord> playerDataChanges;
        std::vector<PlayerRecord> playerRaceDataChanges;
        int tourStartLevel = 0;
        int tourEndLevel = 0;
        std::vector<PlayerRecord> playerTours;
        bool isStartTour = false;
        int tourStage = 0;
        int tourStartTime = 0;
        int tourEndTime = 0;
        bool isFinishTour = false;
        int raceStartLevel = 0;
        int raceEndLevel = 0;
        std::vector<PlayerRecord> playerRaces;
        bool isStartRace = false;
        int raceStage = 0;
        int raceStartTime = 0;
        int raceEndTime = 0;
        bool isFinishRace = false;
        int interAdCount = 0;
        int rewardAdCound = 0;
        std::vector<bool> allDailyChallengeStatus;
        int currentDailyChallenge = 0;
        std::vector<bool> allDailyChallengeRewardStatus;
        int monthCount = 0;
        std::vector<bool> allDailyChallengeUnlockStatus;
        bool isTutChallenge = false;
        int currentDailyChallengeDay = 0;
        bool isStarterPackFirstOpen = false;
        int ticketChestCount = 0;
        int ticketChestId = 0;
        int ticketChestCountShow = 0;
        int ticketRewardCount = 0;
        int skinChestCount = 0;
        int skinChestId = 0;
        int skinChestCountShow = 0;
        int skinRewardCount = 0;
        int levelChestCountId = 0;
        int rewardShareCount = 0;
        std::vector<VipInfo> listVipInfo;
        int countBarCurrent = 0;
        int countBarStart = 0;
        bool canStartLimitedOffer = false;
        double newLimitedTest = 0;  // OLE date
        bool isPurchaseIAP = false;
        bool isLimitedOffer1 = false;
        bool isLimitedOffer2 = false;
        bool isLimitedOffer3 = false;
        bool preStartLimitedOffer = false;
        bool preStartLimitedOfferFirstPurchase = false;
        double limitedOfferResetTime = 0;  // OLE date
        int lastSpinProgress = 0;
        int currentSpinProgress = 0;
        bool isFirstSpin = true;
        double adsStartTimeCount = 0;  // OLE date
        int adsStartNumCount = 0;
        int adsDayReset = 0;
        int adsCountInToday = 0;
        int currentVersion = 0;
        int currentVersionLevelCount = 130;
        std::vector<int> newUpdateLevels;
        std::vector<std::vector<int>> allLevelPools;  // not stored
        int silverTicket = 0;
        bool isOpenHint = false;
        int loseCountUserProperty = 0;
        int boosterCountUserProperty = 0;
        int rewardAdsCountUserProperty = 0;
        int interAdsCountUserProperty = 0;
        double skipAdsEndTime = 0;        // OLE date
        double skipAdsOfferEndTime = 0;   // OLE date
        double skipAdsNextOfferTime = 0;  // OLE date
        bool isFirstSkipAds = true;
        bool isSkipAdsAlreadyShow = false;
        bool didBuySkipAds = false;
        bool isSkipAdsAlreadyCheckAfterRemainTime = false;
        int rewardSkipAdsCount = 0;
        int rewardSkipAdsAfterShowCount = 0;
        int rewardSkipAdsCountTarget = 3;
        int idGen = 0;
        int goldenScrew = 0;
        double goldenScrewAdsReviveTime = 0;  // OLE date
        int endlessTimeSub = 0;
        int endlessTimeEnd = 0;
        bool canEndlessTreasure = false;
        bool startedEndlessTreasure = false;
        bool canShowTutBomb = true;
        bool canShowTutBombArrow = true;
        bool isFirstClickFacebook = true;
        float totalRevenue = 0;
        int currentThres = 0;
        int vipHighestDay = 0;  // the latest VIP day number seen: a clock set back cannot go below it
        int spinIAPCount = 0;   // bought offer spins not yet spun
    };

    static constexpr const char* DATA_SAVED = PrefKeys::DATA_SAVED;

    // Unreadable save texts are kept under this key (then with "1", "2", ... appended) before anything
    // can overwrite them.
    static constexpr const char* DATA_SAVED_UNREADABLE = PrefKeys::DATA_SAVED_UNREADABLE;

    DataManager();
    void Awake() override;

    // The live save record through the checked accessor, or null (reported once per calling file) when
    // no DataManager is placed.
    static Data* Record(std::source_location where = std::source_location::current()) {
        DataManager* manager = Get(where);
        return manager ? &manager->dataSaved : nullptr;
    }

    bool isLoaded = false;  // a load has been attempted; saves before it write nothing
    Data dataSaved;
    std::vector<RewardUnit> rewardVip3;
    std::vector<RewardUnit> rewardVip7;
    std::vector<RewardUnit> rewardVip30;

    // Loads the record, then starts the leaderboard-cache restore. Called once per run by GameManager.
    void StartData();
    void LoadData();
    void SaveData();
    // Copies the cached leaderboard into the record, one frame after the load.
    engine::Routine GetLeadearBoarDefault();

    // The competitor with that id in the race (isRace) or tournament roster / change list; null when absent.
    PlayerRecord* GetDataRoot(const std::string& id, bool isRace);
    PlayerRecord* GetDataChange(const std::string& id, bool isRace);
    // One generated step of the race or tournament opponents.
    void FakeDataRace();
    void FakeDataTour();
    // The ad-revenue thresholds (AdRevenueThresholds keeps the algorithm, behind Seam<IAdRevenueThresholds>).
    void UpdateThres(float value);
    void LogFbThres();

    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;

    // The stored form of a record: compact JSON, numbers independent of the locale.
    static std::string ToStoredText(const Data& data);
    // Reads a stored text starting from a fresh record. False (logged) when the text is not a JSON
    // object; members of the wrong type keep their defaults and are listed in badFields.
    static bool FromStoredText(std::string_view text, Data& out, std::vector<std::string>* badFields = nullptr);

    // Tests: the record as last written.
    const Data& LastWritten() const { return dataBackup; }

    // A record counter or balance plus amount, stopping at the ends of the int range instead of wrapping.
    static int SaturatingAdd(int value, int amount);

private:
    void LoadStored();
    // Keeps a stored text under the first free backup key; partly: the text loaded, some fields did not.
    void KeepUnreadableText(const std::string& text, bool partly = false);

    Data dataBackup;  // a copy of the record as last written
    std::string leaderBoardDefault;
    bool canCheckTimeBreak = false;
};

JSON_RECORD_DECLARE(DataManager::Data)
