#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "foundation/SingletonComponent.h"
#include "meta/CountryRecord.h"
#include "meta/VipInfo.h"

namespace engine {
class Routine;
}

enum class GameState { GAMEPLAY = 0, FINISH = 1 };

// Starts the game once per run and keeps the game clock. This is its first part: the start-up steps
// the save record and the tuning values need, the game clock, the VIP day checks and the time-away
// break; grants, flying tokens, network time and notifications join it later.
class GameManager : public SingletonComponent<GameManager> {
public:
    GameManager();

    GameState state = GameState::GAMEPLAY;
    bool canDB = true;
    std::map<std::string, int> countryData;
    std::vector<CountryRecord> countryRecordsWinScore;
    std::vector<CountryRecord> countryRecordsWinCount;
    bool isVip = false;
    int totalTimeBreak = 0;  // minutes away counted by the last break check
    bool isTest = false;
    // Real-time clock reading (seconds) at which datetimeInternet was last brought up to date; 0 or less
    // means no network time yet.
    double realtimeGetInternet = -9999;
    std::optional<engine::DateTime> datetimeInternet;
    engine::DateTime datetimeCheat;
    bool isOnTime = false;  // VIP days count by the game clock instead of the device clock

    void Start() override;
    void ResetTicketInfinity();

    // The game clock: network time advanced by the real time since it was read; the device clock in a
    // marketing build or before any network time.
    engine::DateTime GetTimeLocal();

    bool IsVipAvaiable(VipType type);
    bool IsStillVip();
    void UpdateVipStatus();

    void StartBreak();
    int TotalTimeBreak() const;
    void ResetBreakTime();
    void CheckTotalTimeBreak();
    void FakeDataEventOnce();

private:
    // Today's VIP day number (days since 1970) by the clock the VIP passes use.
    int VipToday();
    bool warnedNoNetworkTime = false;
    engine::Routine CheckTotalTimeBreakLater();
};
