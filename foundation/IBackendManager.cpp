/*
 * Copies the save record's running totals into the named counters that sum_level takes, so the
 * event gets one snapshot that later changes to the record don't touch.
 */
#include "foundation/IBackendManager.h"

#include "foundation/DataManager.h"

IBackendManager::SumLevelCounts IBackendManager::SumLevelCounts::FromSaveRecord() {
    SumLevelCounts c;
    const DataManager::Data* data = DataManager::Record();
    // Without a save record the counters keep their zero defaults.
    if (!data) return c;
    c.failCount = data->fbSumFailCount;
    c.startCount = data->fbSumStartCount;
    c.boosterHoleCount = data->fbSumBoosterHoleCount;
    c.boosterUnscrewCount = data->fbSumBoosterUnscrewCount;
    c.boosterUndoCount = data->fbSumBoosterUndoCount;
    c.boosterHintCount = data->fbSumBoosterHintCount;
    c.boosterReplayCount = data->fbSumBoosterReplayCount;
    c.adsCount = data->fbSumAdsCount;
    c.dailyChallengeCount = data->fbSumDailyChallengeCount;
    c.tournamentCount = data->fbSumTournamentCount;
    c.raceCount = data->fbSumRaceCount;
    // These two come from the record's session and day totals, not from the fbSum counters.
    c.sessionCount = data->totalSession;
    c.dayPlay = data->daysPlayed;
    c.hammerCount = data->fbSumBoosterHammer;
    c.startingBombCount = data->fbSumBoosterStartingBomb;
    c.startingTimeCount = data->fbSumBoosterStartingTime;
    c.reviveBombCount = data->fbSumBoosterReviveBomb;
    return c;
}
