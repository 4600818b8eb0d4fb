#include "board/BoardReports.h"

#include "battlepass/BattlePassManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "foundation/BoosterManager.h"

#if __has_include("foundation/UIManager.h")
#include "foundation/UIManager.h"
#define PLANKORA_BOARD_HAS_UI_MANAGER 1
#endif

namespace {
void Dropped(const std::string& what) { engine::Log::Debug("Board report: " + what); }
}  // namespace

void BoardReports::checkpoint_pre_level() {}

void BoardReports::level_stage(const std::string&, const std::string&, const std::string&) {}

void BoardReports::level_complete(const std::string& level, const std::string& stage, int duration) {
    Dropped("level_complete " + level + " stage " + stage + " duration " + std::to_string(duration));
}

void BoardReports::level_complete_bigLevel(const std::string& level, const std::string& stage, int duration) {
    Dropped("level_complete_big " + level + " stage " + stage + " duration " + std::to_string(duration));
}

void BoardReports::sum_level(const std::string& level) { Dropped("sum" + level + "Level"); }

void BoardReports::checkpoint_end(const std::string& level, int, int, int, int, int, int, int total, int) {
    Dropped("checkpoint_end " + level + " total " + std::to_string(total));
}

void BoardReports::booster_spend(const std::string& booster, const std::string& level, bool) {
    Dropped("booster_spend " + booster + " level " + level);
}

void BoardReports::LogWinLeaderBoard() { Dropped("LogWinLeaderBoard"); }

void BoardReports::LogWinLevelOnce() { Dropped("LogWinLevelOnce"); }

void BoardReports::ChangeDataPlayerTour() { Dropped("ChangeDataPlayerTour"); }

void BoardReports::af_achieved_x(const std::string& level) { Dropped("level_achieved_" + level); }

void BoardReports::AddWoodsDrop(int numbDrop) {
    if (!BattlePassManager::Instance) return;
    Dropped("AddWoodsDrop " + std::to_string(numbDrop));
}

void BoardReports::ResetBooster() { BoosterManager::GetInstance().ResetBooster(); }

void BoardReports::ResetCheckHole() {}

void BoardReports::WinLevel() {}

void BoardReports::UnblockInput() {
#ifdef PLANKORA_BOARD_HAS_UI_MANAGER
    UIManager::UnblockInput();
#endif
}

void BoardReports::ChangeScene(int scene) {
#ifdef PLANKORA_BOARD_HAS_UI_MANAGER
    if (UIManager::instance) {
        UIManager::instance->ChangeScene(scene);
        return;
    }
#endif
    engine::SceneManager::LoadScene(scene);
}
