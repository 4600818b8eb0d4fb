#pragma once

#include <string>

// What the foundation and the board ask of the backend manager (BackendManager, in the services layer
// above): the end of the remote-configuration start-up, and the analytics and leaderboard calls they
// make. BackendManager implements it (its own wrappers, the one way each event is sent) and plugs
// itself into Seam<IBackendManager> while it lives.
class IBackendManager {
public:
    virtual ~IBackendManager() = default;

    // The remote values were copied, or start-up gave up on them.
    virtual bool IsRemoteConfigDone() const = 0;

    // The aggregate event's counters by name, so that none can be passed in another's place.
    struct SumLevelCounts {
        int failCount = 0, startCount = 0, boosterHoleCount = 0, boosterUnscrewCount = 0, boosterUndoCount = 0,
            boosterHintCount = 0, boosterReplayCount = 0, adsCount = 0, dailyChallengeCount = 0, tournamentCount = 0,
            raceCount = 0, sessionCount = 0, dayPlay = 0, hammerCount = 0, startingBombCount = 0,
            startingTimeCount = 0, reviveBombCount = 0;
        // The running totals of the save record (fbSum... counters, totalSession, daysPlayed).
        static SumLevelCounts FromSaveRecord();
    };

    // Level flow.
    virtual void checkpoint_pre_level() = 0;
    virtual void level_stage(const std::string& level, const std::string& stage, const std::string& status) = 0;
    virtual void level_complete(const std::string& level, const std::string& stage, int duration_stage_2) = 0;
    virtual void level_complete_bigLevel(const std::string& level, const std::string& stage,
                                         int duration_stage_2) = 0;
    virtual void checkpoint_end(const std::string& level, int duration_stage_1, int duration_stage_2,
                                int retry_stage_1, int retry_stage_2, int click_time_stage_1, int click_time_stage_2,
                                int total_duration, int retry_level) = 0;
    virtual void sum_level(const std::string& level, const SumLevelCounts& counts) = 0;
    virtual void booster_spend(const std::string& booster, const std::string& level, bool isNextLevel) = 0;
    virtual void silver_ticket_spend(const std::string& /*placement*/, const std::string& /*level*/,
                                     bool /*isNextLevel*/) {}

    // Currencies earned.
    virtual void ticket_earn(const std::string& placement, int value) = 0;
    virtual void silver_ticket_earn(const std::string& placement, int value) = 0;
    virtual void golden_screw_earn(const std::string& placement, int value) = 0;

    // Leaderboard and event records of a won level.
    virtual void LogWinLeaderBoard() = 0;
    virtual void LogWinLevelOnce() = 0;
    virtual void ChangeDataPlayerTour() = 0;
};
