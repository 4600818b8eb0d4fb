#pragma once

#include "foundation/DataManager.h"

// The clock of the live events: event minutes (whole minutes since GameConst::ORIGINAL_TIME on the
// device clock), the days of each event and the windows the joins set.
class LiveEventClock {
public:
    static int MinutesNow();
    // Odd days of the month are tournament days, even days race days (the 31st and the 1st are both odd).
    static bool IsTournamentDay();
    static bool IsRaceDay();
    // The race runs from now to the next local midnight. The end is that midnight's minute, so a join in
    // the last seconds of a day still gets that last minute instead of ending at once.
    static void SetRaceWindow(DataManager::Data& data);
    // The tournament runs tourTimeLong minutes from now.
    static void SetTourWindow(DataManager::Data& data, int tourTimeLong);
    // Minutes left; zero or less means the time is up.
    static int RemainRace(const DataManager::Data& data);
    static int RemainTour(const DataManager::Data& data);
};
