#include "foundation/GameManager.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/net/Reachability.h"
#include "engine/routine/Routine.h"
#include "foundation/BuildFlavour.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManagerInternal.h"
#include "foundation/RewardFly.h"
#include "platform/INotifications.h"
#include "platform/PlatformServices.h"

namespace {

using GameManagerInternal::LogError;

constexpr int DEV_KEY_TOKENS = 7;

}  // namespace

GameManager::GameManager() {
    isDontDestroy = true;
    datetimeCheat = engine::DateTime::FromParts(1970, 1, 1);
}

void GameManager::Start() {
    engine::Application::targetFrameRate = 60;
    DataManager* data = DataManager::Get();
    if (data) {
        data->StartData();
        data->dataSaved.rewardShareCount = 0;
        ResetTicketInfinity();
    } else {
        LogError("no DataManager in the scene; the save record is not loaded");
    }
    if (GameConfig* config = GameConfig::Get()) {
        config->SetupScrewSkinConfig();
        config->SetupDailyChallenge();
        config->SetupDayPlayed();
        config->SetupSkipAds();
    }
    RewardFly::SetupSceneLooks();
    countryData.clear();
    countryRecordsWinScore.clear();
    countryRecordsWinCount.clear();
    StartCoroutine(GetTimeInternet(3, [this] { CheckVip(); }, [this] { CheckVip(); }));
    platform::PlatformServices::Notifications().Initialize();
    SetupDefaultNotifi();
    CheckTotalTimeBreakAfter(1);
}

void GameManager::Update() {
    // Development key: a ticket fly of seven tokens (five fly).
    if (engine::Input::GetKeyDown(engine::KeyCode::F) && BuildFlavour::IsDevelopment()) StartFlying(DEV_KEY_TOKENS);
}

void GameManager::OnDestroy() {
    OnFetchScoreByContryCode.RemoveAllListeners();
    OnTreasureClaim.RemoveAllListeners();
}

void GameManager::ResetTicketInfinity() {
    DataManager::Data* save = DataManager::Record();
    if (!save) return;
    auto& data = *save;
    if (!data.ticketInfinity) return;
    data.ticketInfinity = false;
    if (data.ticket < 0) data.ticket = 0;
    data.ticket = DataManager::SaturatingAdd(data.ticket, 300);
}

bool GameManager::IsInternet() { return engine::Reachability::IsOnline(); }

// ---- Notifications ----

void GameManager::SetupDefaultNotifi() {
    auto& notifications = platform::PlatformServices::Notifications();
    // The reminders of an earlier start are replaced, not stacked.
    notifications.CancelAll();
    notifications.Schedule("Daily reward is available", "We miss you! Come to get your daily reward and enjoy the game!!!",
                           24 * 3600.0);
    GameConfig* config = GameConfig::Get();
    if (!config) return;
    for (size_t i = 0; i < config->messNoti.size(); ++i)
        notifications.Schedule("Plankora Puzzle", config->messNoti[i],
                               static_cast<double>(config->delayTimeNoti) * static_cast<double>(i + 2) * 60.0);
}

void GameManager::SetupNotifi(const std::string& mess, int afterMinute) {
    platform::PlatformServices::Notifications().Schedule("Plankora Puzzle", mess, afterMinute * 60.0);
}

void GameManager::SetupAndroidNotifi() {
    auto& notifications = platform::PlatformServices::Notifications();
    notifications.Initialize();
    notifications.Schedule("Plankora", "Claim Daily RW", 30);
}
