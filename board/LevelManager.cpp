/*
 * Carries a level through its two steps: picks a board from the save record, sets it up, watches
 * its physics cost and books the win. LoadLevel clears the old board and asks
 * LoadConfigLevelManager for the next; the answer passes through OnBoardLoaded, which falls back
 * to the built-in list, and then SetupBoard. Victory moves the save record on, from step 1 to step
 * 2 or from step 2 to the next level, and the next LoadLevel reads that record to choose what to
 * play.
 */
#include "board/LevelManager.h"

#include <algorithm>

#include "board/IFormGame.h"
#include "board/Level.h"
#include "board/LevelConfigSwap.h"
#include "board/LevelData.h"
#include "board/LevelPrefab.h"
#include "board/LevelStepRecords.h"
#include "board/LoadConfigLevelManager.h"
#include "foundation/GameUnit.h"
#include "foundation/SimplePool.h"
#include "board/Screw.h"
#include "board/UndoManager.h"
#include "board/Tutorial.h"
#include "board/WarningNoMoveControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "foundation/BuildFlavour.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/IAttributionEventRegister.h"
#include "foundation/IBackendManager.h"
#include "foundation/PrefKeys.h"
#include "foundation/Seam.h"
#include "foundation/UserConfigManager.h"
#include "foundation/SoundManager.h"
#include "foundation/UIManager.h"

namespace {

// A board whose physics steps each take longer than the budget for this many frames in a row is one
// this machine cannot play (the validator's limits keep such boards out; this catches the rest).
constexpr double STEP_BUDGET_SECONDS = 0.05;
constexpr int RUNAWAY_FRAMES = 10;

// The board in play is taken apart: its screws go back to their pool, its object is destroyed.
void ClearBoard(LevelManager& manager) {
    if (!manager.currentLevel) return;
    // The screws leave while the level still holds its list; after Destroy and reset there is no
    // board to read them from.
    for (auto& screw : manager.currentLevel->screws)
        if (screw) SimplePool::Despawn(screw.get());
    engine::Destroy(manager.currentLevel->gameObject());
    manager.currentLevel.reset();
}

// A replay index drawn from 5 to levelCount - 2, lowered by 1 when it equals the previous one. With
// too few boards for that range, the last board that exists.
int DrawReplayIndex(int levelCount, int previous) {
    if (levelCount <= 0) return 0;
    // With 20 boards the draw covers 5 to 18, and a repeated 5 becomes 4. With 6 boards, 6 - 2 is
    // below 5, so the answer is position 5.
    if (levelCount - 2 < 5) return std::max(0, levelCount - 1);
    int index = engine::Random::Range(5, levelCount - 1);
    if (index == previous) --index;
    return index;
}

}  // namespace

void LevelManager::OnEnable() { levelCount = LoadConfigLevelManager::BuiltInList(LevelStepType::Step1).Count(); }

void LevelManager::Update() {
    // Development shortcut only: a release build never wins a level from the keyboard.
    if (BuildFlavour::IsDevelopment() && engine::Input::GetKeyDown(engine::KeyCode::V)) Victory();
}

// Decides isHoleAds for new users only; for others, or without a user configuration, the flag
// keeps its value. Action 1 turns it on, action 4 turns it on when CheckUserShowTicket says no,
// and other actions turn it off.
void LevelManager::CheckHoleConfig() {
    UserConfigManager* user = UserConfigManager::Get();
    if (!user || user->GetUserType() != UserConfigManager::UserType::NewUser) return;
    int action = user->userHoleConfigData.actionID;
    if (action == 4) isHoleAds = !user->CheckUserShowTicket();
    else isHoleAds = action == 1;
}

// Without a save record, step 1 of level index 0 is loaded. The board may arrive during this call
// or later, so currentLevel can still be empty on return.
void LevelManager::LoadLevel() {
    DataManager::Data* save = DataManager::Record();
    indexLevel = save ? save->level : 0;
    CheckHoleConfig();
    ClearBoard(*this);
    if (boardOverride) {
        // The override serves one load: it is moved out and cleared before the board is set up. It
        // is played without the physics watch.
        LevelAsset board = std::move(boardOverride);
        boardOverride.reset();
        OnBoardLoaded(std::move(board), ExceptionLoadLevelType::None);
        return;
    }
    LevelStepType step = save && save->isNextLevel ? LevelStepType::Step2 : LevelStepType::Step1;
    // A board the catalogue delivered that still runs away in play ends as a failed load: it is taken
    // down and the step falls back to the built-in board, as for a board that never came.
    auto watch = [](engine::Ref<LevelManager> manager, engine::Ref<Level> board) -> engine::Routine {
        // Manager and board come in as parameters because a coroutine keeps copies of those in its
        // own frame, while captures would be gone once the lambda object is destroyed.
        const std::string name = board->boardName;
        long long seen = engine::Physics2D::StepCount();
        int slow = 0;
        while (manager && board && manager->currentLevel == board) {
            co_await engine::NextFrame();
            const long long steps = engine::Physics2D::StepCount();
            // A frame without a new physics step says nothing about the board, so it neither
            // raises nor clears the count.
            if (steps == seen) continue;
            seen = steps;
            slow = engine::Physics2D::LastStepSeconds() > STEP_BUDGET_SECONDS ? slow + 1 : 0;
            if (slow < RUNAWAY_FRAMES || !manager || manager->currentLevel != board) continue;
            engine::Log::Warning("Level: board '" + name + "' took over " +
                                 std::to_string(static_cast<int>(STEP_BUDGET_SECONDS * 1000)) + " ms a physics step for " +
                                 std::to_string(RUNAWAY_FRAMES) + " frames; it counts as a failed load and a built-in board is played");
            // The board is taken down first, then an empty answer makes OnBoardLoaded take the
            // built-in one. That replacement gets no watch of its own, so this happens at most
            // once per load.
            ClearBoard(*manager);
            manager->OnBoardLoaded(nullptr, ExceptionLoadLevelType::Other);
            co_return;
        }
    };
    engine::Ref<LevelManager> self(this);
    LoadConfigLevelManager::GetOrCreate()->GetLevel(indexLevel, step, [self, watch](LevelAsset board, ExceptionLoadLevelType kind) {
        if (!self) return;
        // Read before the move below, which leaves board empty.
        const bool delivered = board != nullptr;
        self->OnBoardLoaded(std::move(board), kind);
        if (delivered && self->currentLevel) self->StartCoroutine(watch(self, self->currentLevel));
    });
}

void LevelManager::OnBoardLoaded(LevelAsset board, ExceptionLoadLevelType) {
    DataManager::Data* save = DataManager::Record();
    bool step2 = save && save->isNextLevel;
    LevelStepType step = step2 ? LevelStepType::Step2 : LevelStepType::Step1;
    if (!board) {
        // The fallback is the saved position, not the level index. A value outside 0 to levelCount
        // - 1 is drawn anew and stored, so that another fallback finds the same position.
        int fallback = save ? save->indexLevel : 0;
        if (fallback >= levelCount || fallback < 0) {
            fallback = DrawReplayIndex(levelCount, fallback);
            if (save) save->indexLevel = fallback;
        }
        board = LoadConfigLevelManager::BuiltInList(step).GetBoard(fallback);
        if (!board) engine::Log::Warning("Level: no board for level index " + std::to_string(indexLevel));
    }
    if (board) {
        // Remote level numbers start at 1, so index 0 looks for level 1.
        if (UserConfigManager* user = UserConfigManager::Get())
            board = LevelConfigSwap::CheckLevelConfig(board, indexLevel + 1, step, user->listLevelRemoteConfigData);
        SetupBoard(board);
    }
    if (IFormGame* form = IFormGame::Current()) form->CheckRemainSkipAdsTime();
}

void LevelManager::SetupBoard(LevelAsset board) {
    if (!board) return;
    engine::GameObject* root = engine::Instantiate(board->prefab);
    Level* level = root->GetComponent<Level>();
    currentLevel = level;
    if (!level) return;
    level->OnInit();
    if (Tutorial::WantsMoveTutorial(board->data)) Tutorial::AttachTo(*level);
    objectLeft = level->numberIron;
    if (IFormGame* form = IFormGame::Current()) form->SetupTicketStatus();
    UndoManager::Ins()->InitData(level);
    // Called last, so a listener finds currentLevel, objectLeft and the undo data in place.
    if (onLevelLoaded) onLevelLoaded(level);
}

void LevelManager::Victory() {
    isVictory = true;
    if (IFormGame* form = IFormGame::Current()) form->PauseGame();
    if (WarningNoMoveControl* warning = WarningNoMoveControl::Peek()) warning->WinLevel();
    DataManager::Data* save = DataManager::Record();
    if (!save) {
        SoundManager::Play(SOUND_TYPE::GAME_WIN);
        return;
    }
    GameConfig* config = GameConfig::Get();
    IBackendManager* backend = Seam<IBackendManager>::Get();
    if (save->isNextLevel) {
        std::string n = std::to_string(save->level + 1);
        IFormGame* form = IFormGame::Current();
        // Set before CheckBackendCPEnd, which reports it and adds it to easyDuration. That call in
        // turn has to come before save->level goes up.
        save->hardDuration = form ? form->GetTimePlayHard() : 0;
        CheckBackendCPEnd();
        if (backend) {
            backend->level_stage(n, "2", "complete");
            backend->level_complete(n, "2", save->hardDuration);
            if (config && save->level + 1 >= config->bigLevelCondition)
                backend->level_complete_bigLevel(n, "2", save->hardDuration);
            if (config && config->IsAllowSumPushEvent())
                backend->sum_level(n, IBackendManager::SumLevelCounts::FromSaveRecord());
        }
        save->isOpenHint = false;
        ++save->level;
        int L = save->level;
        if (L >= 3) save->currentSpinProgress = std::min(save->currentSpinProgress + 1, config ? config->spinTarget : 10);
        // While the built-in list lasts, a level plays its own position; past the end a replay
        // position is drawn. With 40 boards, L = 39 gives 39 and L = 40 draws from 5 to 38.
        save->indexLevel = L < levelCount ? L : DrawReplayIndex(levelCount, save->indexLevel);
        save->isNextLevel = false;
        if (config) {
            save->countBarCurrent += config->eventBracketCount;
            config->eventBracketCount = 0;
        }
        if (form) form->OpenPopupWin();
        else StartCoroutine(GoOnWithoutScreen());
        // L = 50 sets only this flag, L = 55 only the one below, and L = 100 sets both.
        if (L == 10 || L % 50 == 0) save->preStartLimitedOfferFirstPurchase = true;
        if (L == 55 || (L > 60 && L % 50 == 0)) save->preStartLimitedOffer = true;
        if (config && L >= config->LeaderBoardLvLog) {
            if (backend) backend->LogWinLeaderBoard();
            // The backend stores "winlv1st" once the count has succeeded, so a failed one is tried again.
            if (!engine::PlayerPrefs::HasKey(PrefKeys::WIN_LEVEL_FIRST) && backend) backend->LogWinLevelOnce();
        }
        if (backend) backend->ChangeDataPlayerTour();
    } else {
        std::string n = std::to_string(save->level + 1);
        // Sends the step 1 stage event once per level: at level 4 with cp_complete_norm 4 it goes
        // out and the value becomes 5, so winning step 1 of level 4 again sends only
        // level_complete.
        if (save->level == save->cp_complete_norm) {
            save->cp_complete_norm = save->level + 1;
            if (backend) backend->level_stage(n, "1", "complete");
        }
        if (backend) backend->level_complete(n, "1", 0);
        save->isNextLevel = true;
        save->easyTimeHit = timeHit;
        if (IFormGame* form = IFormGame::Current()) form->OpenPopupWinEasy();
        else StartCoroutine(GoOnWithoutScreen());
    }
    SoundManager::Play(SOUND_TYPE::GAME_WIN);
}

engine::Routine LevelManager::GoOnWithoutScreen() {
    co_await engine::WaitForSeconds(NEXT_STEP_DELAY);
    // What the win popup does before it leads on: the record is written.
    if (DataManager* data = DataManager::Get()) data->SaveData();
    UIManager::GoToScene(static_cast<int>(Scene::Game));
}

void LevelManager::CheckBackendCPEnd() {
    DataManager::Data* save = DataManager::Record();
    if (!save) return;
    // Still the 0-based index of the level just won. The attribution event below goes out for 0,
    // for 3 to 14 and for the multiples of 5 from 15 to 65, so n is 1, 4 to 15, 16, 21 and so on
    // up to 66.
    int level = save->level;
    std::string n = std::to_string(level + 1);
    if (IBackendManager* backend = Seam<IBackendManager>::Get())
        backend->checkpoint_end(n, save->easyDuration, save->hardDuration, save->easyRetry, save->hardRetry,
                                save->easyTimeHit, timeHit, save->easyDuration + save->hardDuration,
                                save->easyRetry + save->hardRetry);
    // Attribution events go out in every build, with or without the backend manager.
    if ((level >= 3 && level <= 14) || (level % 5 == 0 && level + 1 <= 70))
        if (IAttributionEventRegister* attribution = Seam<IAttributionEventRegister>::Get())
            attribution->af_achieved_x(n);
}

void LevelManager::Defeat() {
    if (IFormGame* form = IFormGame::Current()) form->OpenPopupLose();
}

void LevelManager::DefeatByBomb(engine::GameObject* bomb) {
    if (IFormGame* form = IFormGame::Current()) form->OpenPopupLoseByBomb(bomb);
}
