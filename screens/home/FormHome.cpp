#include "screens/home/FormHome.h"

#include "engine/routine/Routine.h"

engine::Routine FormHome::IEStart() { co_return; }
engine::Routine FormHome::IEGetTimeInternet() { co_return; }
void FormHome::SetupBasic() {}
void FormHome::SetupAnim() {}
void FormHome::CheckDailyReward() {}
void FormHome::CheckPopupStarterPack() {}
void FormHome::OpenPopupDaily() {}
void FormHome::OpenPopupLimitedOffer() {}
void FormHome::OpenPopupStarterPack() {}
void FormHome::OpenPopupTriggerPack() {}
void FormHome::OpenPopupNoInternet() {}
void FormHome::CheckCurrentInfor() {}
void FormHome::StartGame() {}
void FormHome::ReloadSceneHome() {}
void FormHome::CheckVIPNoti() {}
void FormHome::CheckSpinProgress() {}
void FormHome::CheckSkinNoti() {}
void FormHome::CheckDailyChallengeNoti() {}
void FormHome::DisableDailyNoti() {}
void FormHome::CheckIAP() {}
void FormHome::CheckStarterPack() {}
void FormHome::InitTicketProgress() {}
void FormHome::InitSkinProgress() {}
void FormHome::OpenTicketChestReward() {}
void FormHome::UpdateTicketInstant() {}
void FormHome::UpdateTicketsRun() {}
void FormHome::UpdateSilverTicketsRun() {}
void FormHome::UpdateGoldenScrewRun() {}
void FormHome::OpenPopupSetting() {}
void FormHome::OpenPopupLeaderboard() {}
void FormHome::OpenPopupLeadBoard() {}
void FormHome::OpenPopupSkin() {}
void FormHome::OpenPopupSkinTarget(int screwID, int levelTarget, const std::string& targetText) {}
void FormHome::OpenPopupDailySkin(int screwID) {}
void FormHome::OpenPopupShopBg() {}
void FormHome::OpenPopupShopTicket() {}
void FormHome::OpenPopupShopAndScrollToVip(VipType vipType) {}
void FormHome::OpenPopupShopAndScrollToBottom() {}
void FormHome::OpenPopupShopAndScrollToSilver() {}
void FormHome::OpenPopupShopAndScrollToGolden() {}
void FormHome::OpenPopupShopAndScrollToOrigin() {}
void FormHome::OpenPopupRemoveAds() {}
void FormHome::OpenPopupSkipAds() {}
void FormHome::OpenPopupSaleVip() {}
void FormHome::ClosePopupSaleVip() {}
void FormHome::OpenPopupDailyChallenge() {}
void FormHome::OpenPopupSpin() {}
void FormHome::OpenPopupSpinRewards() {}
void FormHome::OpenPopupSpinIAP() {}
void FormHome::OpenPopupTournament() {}
void FormHome::OpenPopupRace() {}
bool FormHome::CanJoinNewTour() { return false; }
bool FormHome::CanJoinNewRace() { return false; }
void FormHome::CheckEvent() {}
void FormHome::CheckTournament() {}
void FormHome::CheckRace() {}
void FormHome::UpdateShowButtonTournament() {}
void FormHome::UpdateNotiEvents() {}
void FormHome::FinishTournament(bool isContinue) {}
void FormHome::FinishRace(bool isContinue) {}
void FormHome::CheckLimitedOffer() {}
std::string FormHome::ConvertTimeToString(int value) { return {}; }
std::string FormHome::ConvertTimeNoHourToString(int value) { return {}; }
void FormHome::CheckRemainSkipAdsTime() {}
void FormHome::CheckRemainSkipAdsOfferTime() {}
void FormHome::StartEndlessTreasure() {}
void FormHome::CheckEndlessTreasure() {}
void FormHome::ShareGame() {}
std::string FormHome::TimeUrl() { return {}; }
bool FormHome::ParseHttpDate(const std::string& text, int64_t& utcMs) { return false; }
void FormHome::RunCounter(engine::Text* text, int currency) {}
void FormHome::ShowBubble(engine::GameObject* bubble, LocalizeStringFormatter* formatter, int level) {}
void FormHome::Start() {}
void FormHome::Update() {}
void FormHome::OnDestroy() {}
