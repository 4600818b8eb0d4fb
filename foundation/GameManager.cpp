/*
 * Runs the game's start-up sequence and schedules its local notifications. Start seeds randomness,
 * loads the save record, runs the configuration set-ups, makes sure the country table's component
 * exists, and then starts the time request and the reminders. The save comes first because the
 * ticket reset works on the loaded record. A missing data manager or configuration skips its own
 * steps while the rest still runs.
 */
#include "foundation/GameManager.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/net/Reachability.h"
#include "engine/prefs/Settings.h"
#include "engine/routine/Routine.h"
#include "foundation/BuildFlavour.h"
#include "foundation/CountryLookup.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManagerInternal.h"
#include "foundation/RewardFly.h"
#include "platform/INotifications.h"
#include "platform/PlatformServices.h"

namespace {

using GameManagerInternal::LogError;

constexpr int DEV_KEY_TOKENS = 7;

// The setting's fixed seed: a whole number from 0 to 4294967295. Anything else is logged and the
// clock seeds the run.
std::optional<uint32_t> FixedRandomSeed() {
    // An absent setting is normal and gives no warning; only a present but unusable one does.
    if (!engine::Settings::Has(GameManager::SETTING_RANDOM_SEED)) return std::nullopt;
    const std::string text = engine::Settings::GetJson(GameManager::SETTING_RANDOM_SEED);
    uint32_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // from_chars stops at the first character that is not a digit, so "12.5" parses as 12 and is
    // rejected only because end falls short of the text's end. A minus sign or a number above the
    // range comes back as an error.
    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return seed;
    engine::Log::Warning(std::string("Settings: ") + GameManager::SETTING_RANDOM_SEED + " " + text +
                         " is not a whole number from 0 to 4294967295; the clock seeds this run");
    return std::nullopt;
}

}  // namespace

GameManager::GameManager() {
    isDontDestroy = true;
    datetimeCheat = engine::DateTime::FromParts(1970, 1, 1);
}

void GameManager::Start() {
    // Seeding precedes the other set-ups so that a fixed seed already governs draws they make from
    // this generator.
    engine::Random::SeedForRun(FixedRandomSeed());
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
    // The country names come from the table that Test1 loads when its scene starts.
    if (!Test1::Peek()) engine::GameObject::Create("Test1")->AddComponent<Test1>();
    countryData.clear();
    countryRecordsWinScore.clear();
    countryRecordsWinCount.clear();
    // Both callbacks do the same, so CheckVip runs whichever of the two is called.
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

// Turns a stored unlimited-ticket state into 300 ordinary tickets. Clearing the flag first makes
// the grant happen once; later calls return early. A negative count is raised to 0 beforehand, so
// -5 ends at 300 and not 295.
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
    // The delay is in seconds and counts from this call, so each start moves the reminder to 24
    // hours later.
    notifications.Schedule("Daily reward is available", "We miss you! Come to get your daily reward and enjoy the game!!!",
                           24 * 3600.0);
    GameConfig* config = GameConfig::Get();
    if (!config) return;
    // Messages are spaced delayTimeNoti minutes apart, the first after two intervals: with 60,
    // message 0 comes after 120 minutes (7200 seconds) and message 1 after 180. An empty list
    // schedules nothing.
    for (size_t i = 0; i < config->messNoti.size(); ++i)
        notifications.Schedule("Plankora Puzzle", config->messNoti[i],
                               static_cast<double>(config->delayTimeNoti) * static_cast<double>(i + 2) * 60.0);
}

// Takes minutes and passes seconds, so 5 becomes 300. It cancels nothing, so repeated calls each
// schedule another notification.
void GameManager::SetupNotifi(const std::string& mess, int afterMinute) {
    platform::PlatformServices::Notifications().Schedule("Plankora Puzzle", mess, afterMinute * 60.0);
}

// Initializes the service itself, so it does not depend on Start having done so; the notification
// is due after 30 seconds.
void GameManager::SetupAndroidNotifi() {
    auto& notifications = platform::PlatformServices::Notifications();
    notifications.Initialize();
    notifications.Schedule("Plankora", "Claim Daily RW", 30);
}
