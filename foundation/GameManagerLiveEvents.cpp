/*
 * Catches the running events up after the player was away, and keeps the day window of the endless
 * treasure. StartBreak stamps the current minute in the save; CheckTotalTimeBreak later turns the
 * minutes since that stamp into steps, plays them through FakeDataEventOnce and stamps again. The
 * treasure methods compare the game clock's day number with the first and end days stored by
 * StartEndlessTreasure. Without a save record the methods change no saved data and answer zero or
 * false.
 */
#include "foundation/GameManager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameConst.h"
#include "foundation/GameManagerInternal.h"

namespace {

using GameManagerInternal::LOG_PREFIX;

constexpr int FULL_DAY_MINUTES = 24 * 60;

}  // namespace

void GameManager::StartBreak() {
    if (DataManager::Data* save = DataManager::Record()) save->timeStartBreak = GameConst::MinuteNow();
}

void GameManager::ResetBreakTime() { StartBreak(); }

int GameManager::TotalTimeBreak() const {
    const DataManager::Data* save = DataManager::Record();
    if (!save) return 0;
    // Negative when the current minute is below the stamp; CheckTotalTimeBreak then stops at its
    // threshold.
    return GameConst::MinuteNow() - save->timeStartBreak;
}

void GameManager::CheckTotalTimeBreak() {
    totalTimeBreak = TotalTimeBreak();
    GameConfig* config = GameConfig::Get();
    const DataManager::Data* save = DataManager::Record();
    // A period of 5 minutes or less switches the catch-up off, which also keeps zero out of the
    // divisions below. Returning here leaves the stamp alone, so a short absence goes on counting
    // towards the next check.
    if (!config || !save || config->timeBreakPeriod <= 5 || totalTimeBreak <= config->timeBreakPeriod) return;
    const auto& data = *save;
    // Whole periods only: 65 minutes away with a period of 20 give 3 steps.
    const int steps = totalTimeBreak / config->timeBreakPeriod;
    // Steps beyond the end of the running events change nothing the player can see, so a clock that
    // jumps far ahead is counted only up to the latest end of a running event.
    // An event whose window was never set is bounded by a whole window from the stamp.
    const int period = config->timeBreakPeriod;
    const int stamp = data.timeStartBreak;
    // With the stamp at 1000, an end at 1100 and a period of 20, 5 steps reach the end. An unset
    // window of 1440 minutes gives 72. An end well before the stamp gives a negative number, which
    // the maximum with zero discards.
    auto stepsToEnd = [period, stamp](int start, int end, int window) {
        return (end > start ? end - stamp : window) / period;
    };
    int useful = 0;
    if (data.isStartRace && !data.isFinishRace)
        useful = std::max(useful, stepsToEnd(data.raceStartTime, data.raceEndTime, FULL_DAY_MINUTES));
    if (data.isStartTour && !data.isFinishTour)
        useful = std::max(useful, stepsToEnd(data.tourStartTime, data.tourEndTime,
                                             config->tourTimeLong > 0 ? config->tourTimeLong : FULL_DAY_MINUTES));
    // The absence is longer than one period here, so `steps` is at least 1 and the bounds are in
    // order. With 10 steps and 5 useful ones, 5 are played; with no event running, none.
    const int capped = std::clamp(useful, 0, steps);
    if (capped < steps)
        engine::Log::Info(std::string(LOG_PREFIX) + std::to_string(steps) + " break steps capped at " +
                          std::to_string(capped) + " by the end of the running events");
    for (int step = 0; step < capped; ++step) FakeDataEventOnce();
    // Stamping now keeps the same minutes from being played twice; the 5 minutes left over from 65
    // at a period of 20 are dropped.
    StartBreak();
}

void GameManager::CheckTotalTimeBreakAfter(float seconds) { StartCoroutine(CheckTotalTimeBreakLater(seconds)); }

engine::Routine GameManager::CheckTotalTimeBreakLater(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    CheckTotalTimeBreak();
}

// The flags are read again at each step, so an event that becomes finished during the catch-up
// gets no further steps.
void GameManager::FakeDataEventOnce() {
    DataManager* data = DataManager::Get();
    if (!data) return;
    if (data->dataSaved.isStartRace && !data->dataSaved.isFinishRace) data->FakeDataRace();
    if (data->dataSaved.isStartTour && !data->dataSaved.isFinishTour) data->FakeDataTour();
}

// ---- Bracket event ----

void GameManager::StartEventCountBar() {
    if (DataManager::Data* save = DataManager::Record()) save->countBarStart = save->countBarCurrent;
    if (GameConfig* config = GameConfig::Get()) config->isBracketEvent = true;
}

// ---- Endless treasure ----

int GameManager::EndlessToday() { return GameConst::DayNumber(GetTimeLocal()); }

void GameManager::StartEndlessTreasure() {
    DataManager::Data* save = DataManager::Record();
    if (!save) return;
    auto& data = *save;
    // Started on day 100, the window ends on day 107: it can be finished on days 107 to 109 and
    // reset from day 110.
    data.endlessTimeSub = EndlessToday();
    data.endlessTimeEnd = data.endlessTimeSub + 7;
    data.canEndlessTreasure = true;
    data.idGen = 0;
}

void GameManager::FinishEndlessTreasure() {
    DataManager::Data* save = DataManager::Record();
    if (!save) return;
    auto& data = *save;
    data.canEndlessTreasure = false;
    // The end day is kept, because CanResetEndlessTreasure still measures from it.
    data.endlessTimeSub = 0;
}

bool GameManager::CanFinishEndlessTreasure() {
    const DataManager::Data* save = DataManager::Record();
    if (!save) return false;
    const auto& data = *save;
    if (data.endlessTimeEnd == 0) return false;
    // The unsigned cast checks both bounds at once. With the end on day 107, day 106 gives -1,
    // which wraps to a huge number and fails; days 107 to 109 give 0 to 2 and pass; day 110 gives
    // 3 and fails.
    return static_cast<unsigned>(EndlessToday() - data.endlessTimeEnd) < 3u;
}

bool GameManager::CanResetEndlessTreasure() {
    const DataManager::Data* save = DataManager::Record();
    if (!save) return false;
    const auto& data = *save;
    if (data.endlessTimeEnd == 0) return false;
    return EndlessToday() - data.endlessTimeEnd > 2;
}

void GameManager::ResetEndlessTreasure() { StartEndlessTreasure(); }

int GameManager::RemainTimeEndlessTreasure() {
    const DataManager::Data* save = DataManager::Record();
    // Goes negative once the end day has passed.
    return save ? save->endlessTimeEnd - EndlessToday() : 0;
}

int GameManager::RemainTimeEndlessTreasureInSeconds() {
    const DataManager::Data* save = DataManager::Record();
    if (!save) return 0;
    const engine::DateTime end = GameConst::ORIGINAL_TIME().AddDays(save->endlessTimeEnd);
    const double seconds = end.SecondsSince(GetTimeLocal());
    // Clamped before the cast, since converting a double outside the range of int is undefined.
    // The cast drops the fraction, so 90.9 becomes 90; a past end gives a negative number.
    return static_cast<int>(std::clamp<double>(seconds, INT_MIN, INT_MAX));
}
