#pragma once

#include <string>
#include <vector>

// The stored members as the game's design declares them, in order (firstOpenTime and allLevelPools
// are declared among them but never stored).
inline const std::vector<std::string> DECLARED_ORDER = {
    "isNew", "timeInstall", "timeLastOpen", "daysPlayed", "totalDays", "totalSession", "timeStartBreak",
    "level", "indexLevel", "isNextLevel", "coin", "currentDailyReward", "lastDailyDay", "isResetDaily",
    "lastExtraDay", "isMusicOn", "isSoundOn", "isVibrate", "isNoAds", "isStarterPack", "isAdsPack",
    "isStarterPack_Spring", "isStarterPack_Valentine", "isStarterPack_WhiteValentine", "currentScrewSkin",
    "screwSkinUnlockStatus", "currentBaseplate", "baseplateUnlockStatus", "currentScrew", "screwUnlockStatus",
    "easyDuration", "hardDuration", "cp_start_norm", "cp_start_hard", "easyRetry", "hardRetry", "easyTimeHit",
    "cp_complete_norm", "isFirstPurchased", "countDayPlayed", "currentDayPlayed", "fbSumFailCount",
    "fbSumStartCount", "fbSumBoosterHoleCount", "fbSumBoosterUnscrewCount", "fbSumBoosterUndoCount",
    "fbSumBoosterHintCount", "fbSumBoosterReplayCount", "fbSumAdsCount", "fbSumDailyChallengeCount",
    "fbSumTournamentCount", "fbSumRaceCount", "fbSumBoosterHammer", "fbSumBoosterStartingTime",
    "fbSumBoosterStartingBomb", "fbSumBoosterReviveBomb", "countryCode", "countryRecordsScore", "totalUser",
    "totalScore", "totalWinCount", "userRank", "countryRecordsWinCount", "userID", "isGetLeaderBoard",
    "currentBackgroundSkin", "backgroundSkinUnlockStatus", "isRate", "ticket", "ticketInfinity",
    "isFirstStart", "playerDataChanges", "playerRaceDataChanges", "tourStartLevel", "tourEndLevel",
    "playerTours", "isStartTour", "tourStage", "tourStartTime", "tourEndTime", "isFinishTour",
    "raceStartLevel", "raceEndLevel", "playerRaces", "isStartRace", "raceStage", "raceStartTime",
    "raceEndTime", "isFinishRace", "interAdCount", "rewardAdCound", "allDailyChallengeStatus",
    "currentDailyChallenge", "allDailyChallengeRewardStatus", "monthCount", "allDailyChallengeUnlockStatus",
    "isTutChallenge", "currentDailyChallengeDay", "isStarterPackFirstOpen", "ticketChestCount",
    "ticketChestId", "ticketChestCountShow", "ticketRewardCount", "skinChestCount", "skinChestId",
    "skinChestCountShow", "skinRewardCount", "levelChestCountId", "rewardShareCount", "listVipInfo",
    "countBarCurrent", "countBarStart", "canStartLimitedOffer", "newLimitedTest", "isPurchaseIAP",
    "isLimitedOffer1", "isLimitedOffer2", "isLimitedOffer3", "preStartLimitedOffer",
    "preStartLimitedOfferFirstPurchase", "limitedOfferResetTime", "lastSpinProgress", "currentSpinProgress",
    "isFirstSpin", "adsStartTimeCount", "adsStartNumCount", "adsDayReset", "adsCountInToday", "currentVersion",
    "currentVersionLevelCount", "newUpdateLevels", "silverTicket", "isOpenHint", "loseCountUserProperty",
    "boosterCountUserProperty", "rewardAdsCountUserProperty", "interAdsCountUserProperty", "skipAdsEndTime",
    "skipAdsOfferEndTime", "skipAdsNextOfferTime", "isFirstSkipAds", "isSkipAdsAlreadyShow", "didBuySkipAds",
    "isSkipAdsAlreadyCheckAfterRemainTime", "rewardSkipAdsCount", "rewardSkipAdsAfterShowCount",
    "rewardSkipAdsCountTarget", "idGen", "goldenScrew", "goldenScrewAdsReviveTime", "endlessTimeSub",
    "endlessTimeEnd", "canEndlessTreasure", "startedEndlessTreasure", "canShowTutBomb", "canShowTutBombArrow",
    "isFirstClickFacebook", "totalRevenue", "currentThres", "vipHighestDay", "spinIAPCount"};
