/*
 * Turns the game clock into a season number, day and status and moves the stored state along with
 * it. StartupRoutine loads the state and waits until RemoteSeasonRoutine has settled which season
 * is in use, because the start date and cycle come from that season. A check then runs
 * ComputeSeasonClock, DecideSeason, CheckBattlePassPoint and SaveData in that order. A past season
 * that still owes rewards is parked at status 2 until the claim is marked as shown or
 * StartNewSeason resets it.
 */
#include "battlepass/BattlePassManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "foundation/GameManager.h"
#include "foundation/IBackendManager.h"
#include "foundation/Seam.h"
#include "services/BackendManager.h"

namespace {

// 2024-01-02 00:00:00: season 0 of a season whose start date cannot be read.
engine::DateTime FallbackStartDate() { return engine::DateTime::FromParts(2024, 1, 2, 0, 0, 0); }

// Without a game manager the device's own clock stands in, so the season can still be computed.
engine::DateTime GameClock() {
    GameManager* game = GameManager::Get();
    return game ? game->GetTimeLocal() : engine::Clock::Device().Now();
}

// Rounds toward zero and clamps first, because casting a double outside the int range is
// undefined.
int ToInt(double value) {
    const double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(value), lo, hi));
}

}  // namespace

BattlePassManager::SeasonClock BattlePassManager::ComputeSeasonClock() const {
    const BattlePassSeasonModel& season = Season();
    SeasonClock clock;
    // Added in single precision, then whole days; a season shorter than a day is never accepted.
    const float cycle = season.duartion + season.timeBreak;
    // The lower limit of 1 keeps the divisions below from dividing by zero when the season in use
    // has no days set.
    clock.cycle = std::max(1, ToInt(cycle));
    const double elapsed = GameClock().TotalDaysSince(battlePassStartDate);
    // With 28 running and 2 break days the cycle is 30: 65.4 elapsed days give season 2, day 5,
    // status 0, and 89.2 give season 2, day 29, status 1.
    clock.season = ToInt(elapsed / clock.cycle);
    // The product is formed in double because cycle times season could overflow an int.
    clock.day = ToInt(static_cast<double>(ToInt(elapsed)) - static_cast<double>(clock.cycle) * clock.season);
    clock.status = season.duartion <= static_cast<float>(clock.day) ? 1 : 0;
    return clock;
}

// Needs battlePassStartDate to be set by a check before. With a cycle of 30 in season 2 the next
// one starts 90 days after the start date, so at day 65.4 there are 24.6 days left, or 2,125,440
// seconds.
double BattlePassManager::GetTimeRemain() const {
    const SeasonClock clock = ComputeSeasonClock();
    const engine::DateTime next =
        battlePassStartDate.AddDays(static_cast<double>(clock.cycle) * (static_cast<double>(clock.season) + 1));
    return next.SecondsSince(GameClock());
}

bool BattlePassManager::ClaimShown() { return engine::PlayerPrefs::GetInt(SHOW_CLAIM_BATTLE_PASS, 0) == 1; }

void BattlePassManager::SetClaimShown(bool shown) { engine::PlayerPrefs::SetInt(SHOW_CLAIM_BATTLE_PASS, shown ? 1 : 0); }

bool BattlePassManager::HasUnclaimedRewards() const {
    const BattlePassSaveModel& state = Current();
    // One screw in the bank is enough here; it need not be full, since the question is what would
    // be lost with the season.
    const bool bankUnpaid = state.buyVipPass != 0 && state.claimBonusBank != 1 && BankAmount() > 0;
    return CheckNotifiCanClaimItem() != 0 || CheckNotifiCanClaimWithoutBank() != 0 || bankUnpaid;
}

void BattlePassManager::CheckBattlePassData() {
    const std::string& text = Season().startDate;
    // Read anew on each call, unlike in CheckBattlePassSeason, so a changed season in use brings
    // its own start date.
    if (!ParseStartDate(text, battlePassStartDate)) battlePassStartDate = FallbackStartDate();
    startDateParsed_ = true;
    DecideSeason(ComputeSeasonClock());
    // Runs after DecideSeason, because a reset there changes the points and the tier it works on.
    CheckBattlePassPoint();
    SaveData();
}

void BattlePassManager::CheckBattlePassSeason() {
    if (!startDateParsed_) {
        CheckBattlePassData();
        return;
    }
    DecideSeason(ComputeSeasonClock());
    CheckBattlePassPoint();
    SaveData();
}

// The season number is compared on the calendar the state was counted on: a season read with another
// start date or cycle is another season, and a clock reading an earlier season (a device clock set
// back while offline) changes nothing.
void BattlePassManager::DecideSeason(const SeasonClock& clock) {
    BattlePassSaveModel& state = State();
    const std::string start = FormatStartDate(battlePassStartDate);
    // A state that has no calendar yet adopts the current one, so its progress is not taken for
    // another season's.
    if (state.startDate.empty()) {
        state.startDate = start;
        state.cycle = clock.cycle;
    }
    const bool sameCalendar = state.startDate == start && state.cycle == clock.cycle;
    if (sameCalendar && clock.season == state.season) {
        state.status = clock.status;
    } else if (sameCalendar && clock.season < state.season) {
        engine::Log::Warning("Battle pass: the clock reads season " + std::to_string(clock.season) +
                             ", before the stored season " + std::to_string(state.season) + "; the state is kept");
    } else if (HasUnclaimedRewards() && !ClaimShown()) {
        // The old season number, points and claims stay in place, so the player can still collect.
        // A later check resets the state once nothing is owed or the claim was shown.
        state.status = 2;
    } else {
        ResetBattlePass(clock.season);
        // Set after the reset, which puts the status to 0 even if the new season is already in its
        // break.
        state.status = clock.status;
    }
}

// Resets without asking whether rewards are still owed, so claims have to be settled before the
// call.
void BattlePassManager::StartNewSeason() {
    if (!startDateParsed_ && !ParseStartDate(Season().startDate, battlePassStartDate))
        battlePassStartDate = FallbackStartDate();
    const SeasonClock clock = ComputeSeasonClock();
    const BattlePassSaveModel& state = State();
    const bool current = state.status != 2 && state.season == clock.season &&
                         state.startDate == FormatStartDate(battlePassStartDate) && state.cycle == clock.cycle;
    // Started already (a second call): the new season's progress and master pass stay.
    if (current)
        engine::Log::Info("Battle pass: season " + std::to_string(clock.season) + " has started already");
    else
        ResetBattlePass(clock.season);
    // The state now normally matches the clock, so this only refreshes the status, levels up and
    // saves; ResetBattlePass does not save by itself.
    CheckBattlePassData();
}

// Clears what belongs to one season, the master pass included; totalPoint is left alone because it
// runs across seasons.
void BattlePassManager::ResetBattlePass(int season) {
    BattlePassSaveModel& state = State();
    state.season = season;
    state.numbPoint = 0;
    state.seasonPoint = 0;
    state.passID = 0;
    state.status = 0;
    state.buyVipPass = 0;
    state.claimBonusBank = 0;
    state.freeBonusClaimed.clear();
    state.vipBonusClaimed.clear();
    // The start date and cycle are stamped together, as DecideSeason compares both to recognise
    // the calendar.
    state.startDate = FormatStartDate(battlePassStartDate);
    state.cycle = ComputeSeasonClock().cycle;
    // Left set, the flag would let the next season end without holding its unclaimed rewards.
    SetClaimShown(false);
}

// Spends numbPoint tier by tier. With 700 points and requirements of 100, 0 and 200, tier 0 takes
// 100, tier 1 is raised to 500 and takes that, and the 100 left stop at tier 2.
bool BattlePassManager::CheckBattlePassPoint() {
    BattlePassSaveModel& state = State();
    BattlePassModel* tier = FindTier(state.passID);
    if (!tier) return false;
    bool moved = false;
    while (state.numbPoint >= tier->requestValue) {
        state.numbPoint -= tier->requestValue;
        ++state.passID;
        moved = true;
        tier = FindTier(state.passID);
        // Past the last tier passID equals the tier count, and the points left over stay in
        // numbPoint.
        if (!tier) break;
        // Raised before the loop tests it, so the tier is compared with 500 and not 0. This writes
        // to the season in memory, not to the saved state.
        if (tier->id >= 1 && tier->requestValue == 0) tier->requestValue = RAISED_REQUEST_VALUE;
    }
    return moved;
}

engine::Routine BattlePassManager::StartupRoutine() {
    for (int i = 0; i < 3; ++i) co_await engine::WaitForEndOfFrame();
    GetData();
    StartCoroutine(RemoteSeasonRoutine());
    co_await engine::WaitForSecondsRealtime(START_CHECK_DELAY);
    // The check waits for the remote season: a late one must not count the state on another calendar.
    co_await engine::WaitUntil([this] { return remoteSeasonSettled_; });
    CheckBattlePassData();
    // Set before the held deliveries are taken, so a transaction arriving from now on is applied
    // directly.
    isSeasonChecked = true;
    TakeMasterPassDeliveries();
}

engine::Routine BattlePassManager::RemoteSeasonRoutine() {
    co_await engine::WaitForEndOfFrame();
    // Polls once a second without a limit, and the start-up check waits as long; a backend that
    // does not exist yet is simply asked for again.
    while (true) {
        IBackendManager* backend = Seam<IBackendManager>::Get();
        if (backend && backend->IsRemoteConfigDone()) break;
        co_await engine::WaitForSecondsRealtime(1);
    }
    co_await engine::WaitForEndOfFrame();
    const std::string text = BackendManager::RemoteConfigString(REMOTE_SEASON_KEY);
    if (!text.empty()) {
        BattlePassSeasonModel season;
        std::string why;
        if (!engine::FromJsonText(text, season)) {
            engine::Log::Error("Battle pass: the remote season cannot be read; the shipped season is played");
            battlePassAssetData = defaultBattlePassAssetData;
        } else if (season.listBattlePassModel.empty()) {
            engine::Log::Warning("Battle pass: the remote season has no tier; the season in use stays");
        } else if (!ValidSeason(season, why)) {
            engine::Log::Error("Battle pass: the remote season is refused (" + why + "); the season in use stays");
        } else {
            // A new holder is used so that defaultBattlePassAssetData keeps the shipped season
            // unchanged.
            auto remote = std::make_shared<BattlePassAssetData>();
            remote->battlePassSeasonModel = std::move(season);
            battlePassAssetData = remote;
            engine::Log::Info("Battle pass: the remote season '" + battlePassAssetData->battlePassSeasonModel.name +
                              "' is played");
        }
    }
    // Reached whether the remote season was used, refused or empty; StartupRoutine would otherwise
    // wait for ever.
    remoteSeasonSettled_ = true;
}
