#pragma once

#include <string>

// What the board reports to, or asks of, the other subsystems: analytics and attribution events, the
// leaderboard and event counters, battle-pass points, the no-move warning, the input blocker and the
// scene change. Each call goes to its owner where that owner exists and has the member, and is
// otherwise logged at debug level and dropped.
class BoardReports {
public:
    // Analytics (BackendManager).
    static void checkpoint_pre_level();
    static void level_stage(const std::string& level, const std::string& stage, const std::string& status);
    static void level_complete(const std::string& level, const std::string& stage, int duration_stage_2);
    static void level_complete_bigLevel(const std::string& level, const std::string& stage, int duration_stage_2);
    static void sum_level(const std::string& level);  // with the save record's counters, each under its name
    static void checkpoint_end(const std::string& level, int duration_stage_1, int duration_stage_2, int retry_stage_1,
                               int retry_stage_2, int click_time_stage_1, int click_time_stage_2, int total_duration,
                               int retry_level);
    static void booster_spend(const std::string& booster, const std::string& level, bool isNextLevel);
    static void LogWinLeaderBoard();
    static void LogWinLevelOnce();
    static void ChangeDataPlayerTour();
    // Attribution (AttributionEventRegister).
    static void af_achieved_x(const std::string& level);
    // Battle pass (BattlePassManager::AddWoodsDrop), when the manager exists.
    static void AddWoodsDrop(int numbDrop);
    // BoosterManager::ResetBooster.
    static void ResetBooster();
    // The no-move warning (WarningNoMoveControl), when it exists.
    static void ResetCheckHole();
    static void WinLevel();
    // UIManager::UnblockInput and UIManager::ChangeScene; the scene change falls back to the scene manager.
    static void UnblockInput();
    static void ChangeScene(int scene);
};
