#include "screens/game/FormGame.h"

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"

FormGame* FormGame::Current() { return nullptr; }
void FormGame::Awake() {}
void FormGame::Start() {}
void FormGame::OnDestroy() {}
std::string FormGame::ConvertTimeToString([[maybe_unused]] int value) { return ""; }
void FormGame::SetupLevel() {}
void FormGame::OpenPopupWarning() {}
void FormGame::SetupCountTime() {}
engine::Routine FormGame::IEAddBonusTime([[maybe_unused]] int bonusTime) { co_return; }
void FormGame::ReviveTime() {}
bool FormGame::ReviveBomb([[maybe_unused]] int boomType, engine::GameObject* boomItem) { return false; }
bool FormGame::CanReviveBomb() const { return false; }
void FormGame::PauseGame() {}
void FormGame::ResumeGame() {}
void FormGame::Pause() {}
void FormGame::OpenPopupPause() {}
int FormGame::GetTimePlay() const { return 0; }
int FormGame::GetTimeRetry() const { return 0; }
int FormGame::GetTimePlayHard() { return 0; }
int FormGame::GetDuration() const { return 0; }
bool FormGame::AnyLevelPopupOpen() const { return false; }
void FormGame::Replay() {}
void FormGame::Hint() {}
void FormGame::Screw() {}
void FormGame::Undo() {}
void FormGame::HammerBoosterAction() {}
void FormGame::RequireOnce() {}
void FormGame::RequireTwice() {}
void FormGame::RequireThrice() {}
void FormGame::OpenPopupBooster() {}
void FormGame::OpenPopupHint() {}
void FormGame::EnableButtons() {}
void FormGame::DisableButtons() {}
void FormGame::RemoveScrew() {}
void FormGame::SetupTicketStatus() {}
void FormGame::SetupTicketStatusStep() {}
void FormGame::UpdateTicketTextRun() {}
void FormGame::UpdateSilverTicketTextRun() {}
void FormGame::UpdateGoldenScrewTextRun() {}
void FormGame::OpenTicketBtn() {}
void FormGame::OpenSilverTicketBtn() {}
void FormGame::OpenGoldenScrewBtn() {}
void FormGame::OpenPopupShopTicket() {}
void FormGame::OpenPopupLose() {}
void FormGame::OpenPopupLoseByBomb([[maybe_unused]] engine::GameObject* bomb) {}
void FormGame::OpenPopupWinEasy() {}
void FormGame::OpenPopupWin() {}
void FormGame::OpenPopupLevelChest() {}
void FormGame::OpenPopupChestPrize() {}
void FormGame::OpenPopupRating() {}
void FormGame::OpenPopupSkipAds() {}
void FormGame::OpenPopupRemoveAds() {}
void FormGame::CheckPopupSkipAdsReplay() {}
void FormGame::CheckOpenSkipAdsAfterReward() {}
void FormGame::CheckRemainSkipAdsTime() {}
void FormGame::OpenExtraHoleOffer([[maybe_unused]] bool directAd) {}
void FormGame::TogglePopupCheat() {}
void FormGame::ToggleHideUI() {}
void FormGame::CheatWin() {}
void FormGame::CheatNextLevel() {}
void FormGame::CheatPrevLevel() {}
int FormGame::PickIndexLevel([[maybe_unused]] int L, int levelCount, int currentIndex) { return 0; }
void FormGame::StartCountDown([[maybe_unused]] int total) {}
void FormGame::CountUpdate([[maybe_unused]] int value) {}
void FormGame::CountDone([[maybe_unused]] int serial) {}
void FormGame::HideBattlePassEndGame() {}
void FormGame::RollCounter([[maybe_unused]] engine::Ref<engine::Text> text, int target) {}
engine::Routine FormGame::SkipAdsBadge([[maybe_unused]] int remaining) { co_return; }
engine::Routine FormGame::WinAfterDelay() { co_return; }
