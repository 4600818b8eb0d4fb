/*
 * Gives board code one place to send progress events and a few game-wide requests, without
 * checking which managers exist. Most backend events go to BackendManager when its instance is
 * set, and are otherwise skipped or noted in the debug log. The remaining calls go to the
 * attribution, battle pass, booster and UI code. No state is kept here, so an event that finds no
 * manager is not sent later.
 */
#include "board/BoardReports.h"

#include "battlepass/BattlePassManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "foundation/BoosterManager.h"
#include "services/AttributionEventRegister.h"
#include "services/BackendManager.h"

#include "foundation/UIManager.h"

namespace {
// Leaves only a debug line; the event isn't queued or retried.
void Dropped(const std::string& what) { engine::Log::Debug("Board report: " + what); }
}  // namespace

// Without a manager this event, like level_stage, vanishes without a log line, unlike
// level_complete.
void BoardReports::checkpoint_pre_level() {
    if (BackendManager::Ins) BackendManager::Ins->checkpoint_pre_level();
}

void BoardReports::level_stage(const std::string& level, const std::string& stage, const std::string& status) {
    if (BackendManager::Ins) BackendManager::Ins->level_stage(level, stage, status);
}

void BoardReports::level_complete(const std::string& level, const std::string& stage, int duration) {
    if (BackendManager::Ins)
        BackendManager::Ins->level_complete(level, stage, duration);
    else
        Dropped("level_complete " + level + " stage " + stage + " duration " + std::to_string(duration));
}

void BoardReports::level_complete_bigLevel(const std::string& level, const std::string& stage, int duration) {
    if (BackendManager::Ins)
        BackendManager::Ins->level_complete_bigLevel(level, stage, duration);
    else
        Dropped("level_complete_big " + level + " stage " + stage + " duration " + std::to_string(duration));
}

// The save record's counters go by name, whatever order the wrapper's arguments take.
void BoardReports::sum_level(const std::string& level) {
    // The counts are read from the save record during this call, so the record must be up to date
    // first.
    if (BackendManager::Ins)
        BackendManager::Ins->sum_level(level, BackendManager::SumLevelCounts::FromSaveRecord());
    else
        Dropped("sum" + level + "Level");
}

// Eight int arguments follow the level, so swapping two of them still compiles; keep the order the
// same here and in the forwarded call. The log line keeps only the level and the total.
void BoardReports::checkpoint_end(const std::string& level, int duration_stage_1, int duration_stage_2,
                                  int retry_stage_1, int retry_stage_2, int click_time_stage_1,
                                  int click_time_stage_2, int total_duration, int retry_level) {
    if (BackendManager::Ins)
        BackendManager::Ins->checkpoint_end(level, duration_stage_1, duration_stage_2, retry_stage_1, retry_stage_2,
                                            click_time_stage_1, click_time_stage_2, total_duration, retry_level);
    else
        Dropped("checkpoint_end " + level + " total " + std::to_string(total_duration));
}

void BoardReports::booster_spend(const std::string& booster, const std::string& level, bool isNextLevel) {
    if (BackendManager::Ins)
        BackendManager::Ins->booster_spend(booster, level, isNextLevel);
    else
        Dropped("booster_spend " + booster + " level " + level);
}

void BoardReports::LogWinLeaderBoard() { Dropped("LogWinLeaderBoard"); }

void BoardReports::LogWinLevelOnce() { Dropped("LogWinLevelOnce"); }

void BoardReports::ChangeDataPlayerTour() {
    if (BackendManager::Ins)
        BackendManager::Ins->ChangeDataPlayerTour();
    else
        Dropped("ChangeDataPlayerTour");
}

// Attribution events go out in every build, with or without the backend manager.
void BoardReports::af_achieved_x(const std::string& level) { AttributionEventRegister::af_achieved_x(level); }

void BoardReports::AddWoodsDrop(int numbDrop) {
    // With no battle pass instance the count is discarded.
    if (BattlePassManager::Instance) BattlePassManager::Instance->AddWoodsDrop(numbDrop);
}

void BoardReports::ResetBooster() { BoosterManager::GetInstance().ResetBooster(); }

void BoardReports::ResetCheckHole() {}

void BoardReports::WinLevel() {}

void BoardReports::UnblockInput() {
    UIManager::UnblockInput();
}

void BoardReports::ChangeScene(int scene) {
    // The UI manager takes the change when there is one. The return keeps the scene from being
    // loaded a second time by the direct call below, which serves runs without that manager.
    if (UIManager::instance) {
        UIManager::instance->ChangeScene(scene);
        return;
    }
    engine::SceneManager::LoadScene(scene);
}
