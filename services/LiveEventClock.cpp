/*
 * Turns the device clock into event minutes, chooses the day's event from the date, and stores
 * start and end minutes in the save data, from which the remaining time is later worked out.
 */
#include "services/LiveEventClock.h"

#include "engine/core/Clock.h"
#include "foundation/GameConst.h"

int LiveEventClock::MinutesNow() { return GameConst::MinuteNow(); }

bool LiveEventClock::IsTournamentDay() { return engine::Clock::Device().Now().Day() % 2 == 1; }

bool LiveEventClock::IsRaceDay() { return !IsTournamentDay(); }

void LiveEventClock::SetRaceWindow(DataManager::Data& data) {
    // Read once, so both ends of the window belong to the same day.
    const engine::DateTime now = engine::Clock::Device().Now();
    data.raceStartTime = GameConst::MinuteNumber(now);
    const engine::DateTime midnight = engine::DateTime::FromParts(now.Year(), now.Month(), now.Day()).AddDays(1);
    data.raceEndTime = GameConst::MinuteNumber(midnight.Date());
    // Keeps the window at least one minute long: start 500 and end 500 become 500 and 501.
    if (data.raceEndTime <= data.raceStartTime) data.raceEndTime = data.raceStartTime + 1;
}

void LiveEventClock::SetTourWindow(DataManager::Data& data, int tourTimeLong) {
    data.tourStartTime = MinutesNow();
    data.tourEndTime = data.tourStartTime + tourTimeLong;
}

int LiveEventClock::RemainRace(const DataManager::Data& data) { return data.raceEndTime - MinutesNow(); }

int LiveEventClock::RemainTour(const DataManager::Data& data) { return data.tourEndTime - MinutesNow(); }
