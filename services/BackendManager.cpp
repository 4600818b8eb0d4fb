#include "services/BackendManager.h"

#include <cstdint>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/routine/Routine.h"
#include "foundation/BuildFlavour.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "platform/IAnalytics.h"
#include "platform/IDeviceRegion.h"
#include "platform/IServicesCheck.h"
#include "platform/LocalDeviceRegion.h"
#include "platform/PlatformServices.h"
#include "platform/RemoteConfig.h"
#include "platform/ReportingServices.h"
#include "services/AdsManager.h"

using platform::ServiceParam;

const std::array<const char*, 118> BackendManager::COUNTRY_CODES = {
    "MO", "CV", "SY", "CD", "ZM", "SO", "XK", "AL", "CY", "AM", "PA", "SV", "BA", "ME", "AF", "SN", "MD", "CI", "NI", "HN",
    "LT", "LY", "BO", "TN", "LK", "NG", "KE", "GT", "AZ", "UY", "IS", "LA", "TJ", "PS", "JM", "IR", "LV", "RE", "MK", "SI",
    "EE", "BH", "OM", "QA", "DO", "SK", "IE", "GE", "NO", "KH", "PR", "KW", "CR", "BD", "HK", "NZ", "CH", "SG", "NP", "VE",
    "FI", "AT", "AE", "HR", "DK", "JO", "SE", "MA", "RS", "KG", "MM", "EC", "AU", "PT", "BG", "BE", "IL", "ZA", "GR", "LB",
    "HU", "NL", "BY", "CZ", "UZ", "SA", "CA", "PH", "JP", "PE", "TW", "DZ", "KR", "KZ", "TH", "GB", "RO", "AR", "ES", "PK",
    "IT", "CO", "FR", "MY", "PL", "DE", "CL", "UA", "IQ", "VN", "EG", "ID", "US", "MX", "TR", "IN", "RU", "BR"};

namespace {

platform::RemoteConfig& Service() { return platform::RemoteConfig::DefaultInstance(); }

// A key the service does not hold still overwrites its destination (false, 0, ""); it is logged.
platform::RemoteConfigValue RemoteValue(const char* key) {
    auto value = Service().GetValue(key);
    if (value.Source() == platform::RemoteConfigValueSource::Missing)
        engine::Log::Warning(std::string("Backend: remote key ") + key + " is missing; its destination gets false or 0");
    return value;
}

bool RemoteBool(const char* key) { return RemoteValue(key).BooleanValue(); }

// 64-bit remote integers keep their low 32 bits, read as a signed integer.
int Narrow(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }
int RemoteInt(const char* key) { return Narrow(RemoteValue(key).LongValue()); }
float RemoteFloat(const char* key) { return static_cast<float>(RemoteInt(key)); }

// Durations, levels and counts: a negative remote value keeps the previous one.
template <class T>
void SetNonNegative(const char* key, T& destination, T value) {
    if (value < 0) {
        engine::Log::Error(std::string("Backend Error: remote key ") + key + " is negative (" +
                           std::to_string(value) + "); keeping " + std::to_string(destination));
        return;
    }
    destination = value;
}

template <class T>
T& Required(T* manager, const char* name) {
    if (!manager) throw std::runtime_error(std::string(name) + " does not exist yet");
    return *manager;
}

GameConfig& Config() { return Required(GameConfig::instance.get(), "GameConfig"); }
DataManager::Data* SaveRecord() { return DataManager::instance ? &DataManager::instance->dataSaved : nullptr; }

// The ad gate's app-open switches, written when the gate carries them.
template <class Gate>
void SetAppOpenSwitch(Gate& gate, const char* key, bool value) {
    const std::string name = key;
    if constexpr (requires { gate.AOA_FirstOpen; gate.AOA_SessionStart; gate.AOA_SwitchApps; }) {
        if (name == "AOA_FirstOpen") gate.AOA_FirstOpen = value;
        if (name == "AOA_SessionStart") gate.AOA_SessionStart = value;
        if (name == "AOA_SwitchApps") gate.AOA_SwitchApps = value;
    } else {
        engine::Log::Debug("Backend: the ad gate has no " + name + " yet; value " + (value ? "true" : "false"));
    }
}

std::string Stage(bool isNextLevel) { return isNextLevel ? "2" : "1"; }

std::string CurrentLevelText() {
    auto* data = SaveRecord();
    return std::to_string(data ? data->level + 1 : 1);
}

std::string DayPlayedText() {
    auto* data = SaveRecord();
    return std::to_string(data ? data->countDayPlayed : 0);
}

// The aggregate counters move on levels 1 to 25.
bool AllowSum() {
    if (GameConfig::instance) return GameConfig::instance->IsAllowSumEvent();
    auto* data = SaveRecord();
    return data && data->level + 1 < 26;
}

template <class F>
bool GuardKey(const char* key, F&& copy) {
    try {
        copy();
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Backend Error: remote key ") + key + " not copied: " + e.what());
        return false;
    }
}

}  // namespace

BackendManager::BackendManager() { check->backendIniting = true; }

BackendManager::~BackendManager() = default;

bool BackendManager::BackendReady() const { return check->backendReady; }
bool BackendManager::BackendIniting() const { return check->backendIniting; }

void BackendManager::Awake() {
    if (Ins && Ins.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Ins = this;
    check->backendIniting = true;
}

void BackendManager::OnDisable() { propertyPending.fill(false); }

void BackendManager::Start() {
    if (Ins.get() == this) StartCoroutine(StartRoutine());
}

void BackendManager::Settle(const char* why) {
    if (is_remote_config_settled) return;
    engine::Log::Warning(std::string("Backend: remote configuration settled without values (") + why +
                         "); waiting parts go on with their defaults");
    is_remote_config_settled = true;
}

engine::Routine BackendManager::StartRoutine() {
    CheckBackend();
    co_await engine::WaitUntil([this] { return !check->backendIniting; });
    if (!check->backendReady) {
        engine::Log::Error("Backend Error: the services are not available; no remote configuration this run");
        Settle("services unavailable");
        co_return;
    }
    try {
        platform::ReportingServices::ServicesCheck().SetDebugLogLevel();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Backend Error: log level: ") + e.what());
    }
    fetch([](bool) {});
    reference = platform::ReportingServices::Database().RootReference();
    Log1stOpenTable2();
    if (auto* data = SaveRecord()) {
        // The code names database nodes: only two letters are kept, anything else is asked of the device again.
        std::string saved = platform::LocalDeviceRegion::NormalizeRegion(data->countryCode);
        if (saved.empty() && !data->countryCode.empty())
            engine::Log::Warning("Backend: saved country code '" + data->countryCode + "' is not two letters; dropped");
        data->countryCode = saved;
        if (data->countryCode.empty()) {
            try {
                data->countryCode =
                    platform::LocalDeviceRegion::NormalizeRegion(platform::PlatformServices::DeviceRegion().GetRegion());
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("Backend Error: device region: ") + e.what());
            }
        }
        countryCode = data->countryCode;
        FetchDataCountry();
        if (data->userID.size() <= 1) UpdateUserDataBoard();
        if (data->isStartTour && !data->playerDataChanges.empty()) ChangeDataPlayerTour();
        if (data->isStartRace && !data->playerRaceDataChanges.empty()) ChangeDataPlayerTour();
    } else {
        engine::Log::Error("Backend Error: no save record at start; country and event work skipped");
        FetchDataCountry();
    }
}

void BackendManager::CheckBackend() {
    std::shared_ptr<CheckState> state = check;
    try {
        platform::ReportingServices::ServicesCheck().StartCheck([state](int status) {
            if (status == platform::IServicesCheck::AVAILABLE)
                state->backendReady = true;
            else
                engine::Log::Error("Backend Error: the services' dependency check answered status " +
                                   std::to_string(status));
            state->backendIniting = false;
        });
    } catch (const std::exception& e) {
        state->backendIniting = false;
        engine::Log::Error(std::string("Backend Error: the dependency check could not start: ") + e.what());
    }
}

void BackendManager::fetch(std::function<void(bool)> onFetchComplete) {
    engine::Ref<BackendManager> self(this);
    try {
        Service().FetchAsync([self, onFetchComplete](const platform::RemoteConfigFetchResult& result) {
            if (!result.success) {
                engine::Log::Warning("Backend: remote configuration fetch failed: " + result.error);
                if (self) self->Settle("fetch failed");
                if (onFetchComplete) onFetchComplete(false);
                return;
            }
            Service().Activate();
            if (self) self->RefrectProperties();
            if (onFetchComplete) onFetchComplete(true);
        });
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Backend Error: the remote-configuration fetch could not start: ") + e.what());
        Settle("fetch not started");
    }
}

void BackendManager::RefrectProperties() {
    CopyRemoteValues();
    is_remote_config_success = true;
    is_remote_config_settled = true;
}

// Each key is guarded on its own: one that cannot be copied is logged and the others still are.
void BackendManager::CopyRemoteValues() {
    for (const char* key : {"AOA_FirstOpen", "AOA_SessionStart", "AOA_SwitchApps"})
        GuardKey(key, [key] {
            const bool value = RemoteBool(key);
            SetAppOpenSwitch(Required(AdsManager::Ins.get(), "AdsManager"), key, value);
        });
    GuardKey("Allow_Rating", [] { Config().isAllowRating = RemoteBool("Allow_Rating"); });
    GuardKey("Real_Rating", [] { Config().isRealRating = RemoteBool("Real_Rating"); });
    GuardKey("canDB", [] {
        const bool value = RemoteBool("canDB");
        Required(GameManager::instance.get(), "GameManager").canDB = value;
    });
    GuardKey("canTournament", [] { Config().canTournament = RemoteBool("canTournament"); });

    struct IntKey {
        const char* key;
        int GameConfig::*field;
    };
    static const IntKey firstInts[] = {{"timeDailyChallenge", &GameConfig::dailyChallengeTime},
                                       {"triggerPopCapping", &GameConfig::triggerPopCapping},
                                       {"share_Capping", &GameConfig::shareCapping},
                                       {"DailyReward_OpenLevel", &GameConfig::openDailyRewardLevel},
                                       {"DailyChallenge_OpenLevel", &GameConfig::dailyChallengeOpenLevel}};
    auto copyInt = [](const IntKey& k) {
        GuardKey(k.key, [&k] {
            GameConfig& config = Config();
            SetNonNegative(k.key, config.*k.field, RemoteInt(k.key));
        });
    };
    auto copyFloat = [](const char* key, float GameConfig::*field) {
        GuardKey(key, [key, field] {
            GameConfig& config = Config();
            SetNonNegative(key, config.*field, RemoteFloat(key));
        });
    };
    for (const auto& k : firstInts) copyInt(k);
    copyFloat("winrateFakeData", &GameConfig::percentFakeData);
    copyInt({"delayTimeNoti", &GameConfig::delayTimeNoti});
    copyFloat("Inter_Capping", &GameConfig::cappingInter);
    copyFloat("Inter_Capping_AfterAds", &GameConfig::cappingInterAfterAds);
    copyInt({"levelEndlessTreasure", &GameConfig::levelStartEndlessTreasure});
    copyInt({"levelLogLeaderboard", &GameConfig::LeaderBoardLvLog});
    GuardKey("Allow_Ads_LoseTime", [] { Config().allowAdsLoseTime = RemoteBool("Allow_Ads_LoseTime"); });
    copyInt({"bigLevel", &GameConfig::bigLevelCondition});
    GuardKey("canThreshold", [] { Config().canThres = RemoteBool("canThreshold"); });
    copyInt({"levelRace", &GameConfig::lvUnlockEventRace});
    copyInt({"levelTour", &GameConfig::lvUnlockEventTour});

    GuardKey("SkipAds", [&] {
        GameConfig& config = Config();
        if (config.isMkt) {
            config.skipAdsRewardCountShortCapping = 3;
            config.skipAdsRewardCountLongCapping = 5;
            config.skipAdsShowAfterBuyCappingTime = 24;
            return;
        }
        copyInt({"SkipAds_RwShortCapping", &GameConfig::skipAdsRewardCountShortCapping});
        copyInt({"SkipAds_RwLongCapping", &GameConfig::skipAdsRewardCountLongCapping});
        copyInt({"SkipAds_TimeLongCapping", &GameConfig::skipAdsShowAfterBuyCappingTime});
    });
    GuardKey("rewardSkipAdsCountTarget", [] {
        auto& data = Required(DataManager::instance.get(), "DataManager").dataSaved;
        if (data.isFirstSkipAds) data.rewardSkipAdsCountTarget = Config().skipAdsRewardCountShortCapping;
    });

    GuardKey("Playtime_Stage2", [] {
        GameConfig& config = Config();
        Level_PlayTime_Class playTime;
        if (!engine::FromJsonText(RemoteConfigString("Playtime_Stage2"), playTime)) {
            engine::Log::Error("Backend Error: remote Playtime_Stage2 is unreadable; step-2 times kept");
            return;
        }
        for (const auto& entry : playTime.playTime)
            if (entry.timePlay < 0 || entry.level < 0) {
                engine::Log::Error("Backend Error: remote Playtime_Stage2 holds a negative time or level; step-2 "
                                   "times kept");
                return;
            }
        config.allPlayTimeStage2 = playTime.playTime;
    });

    GuardKey("exchange", [] {
        GameConfig& config = Config();
        Exchange_Config exchange;
        if (!engine::FromJsonText(RemoteConfigString("exchange"), exchange)) {
            engine::Log::Error("Backend Error: remote exchange is unreadable; exchange amounts kept");
            return;
        }
        if (exchange.silver_exchange <= 0 || exchange.silver_exchange_gold <= 0 || exchange.ticket_exchange <= 0 ||
            exchange.ticket_exchange_gold <= 0) {
            engine::Log::Error("Backend Error: remote exchange holds an amount of 0 or below; exchange amounts kept");
            return;
        }
        config.exchange_config = exchange;
        config.silverExchangeAmount = exchange.silver_exchange;
        config.silverExchangeGoldAmount = exchange.silver_exchange_gold;
        config.ticketExchangeAmount = exchange.ticket_exchange;
        config.ticketExchangeGoldAmount = exchange.ticket_exchange_gold;
    });
}

std::string BackendManager::RemoteConfigString(const std::string& key) { return Service().GetString(key); }

// ---- Leaderboard and event work (least forms)

void BackendManager::Log1stOpenTable2() { engine::Log::Debug("Backend: first-open count not sent (leaderboard work not built)"); }
void BackendManager::FetchDataCountry() { engine::Log::Debug("Backend: country data not fetched (leaderboard work not built)"); }
void BackendManager::UpdateUserDataBoard() { engine::Log::Debug("Backend: user data not sent (leaderboard work not built)"); }
void BackendManager::ChangeDataPlayerTour() { engine::Log::Debug("Backend: event roster changes not sent (event work not built)"); }

// ---- Sending

bool BackendManager::CanSendEvents() { return !BuildFlavour::IsDevelopment(); }

void BackendManager::SendEvent(const std::string& name, const platform::ServiceParams& parameters) {
    if (!CanSendEvents()) return;
    try {
        platform::ReportingServices::Analytics().LogEvent(name, parameters);
    } catch (const std::exception& e) {
        engine::Log::Error("Analytics Error: " + name + ": " + e.what());
    }
}

// ---- Level flow

void BackendManager::level_start(const std::string& level, const std::string& stage, const std::string& dayPlayed) {
    SendEvent("level_start", {ServiceParam::Text("level", level), ServiceParam::Text("stage", stage),
                              ServiceParam::Text("day", dayPlayed)});
}

void BackendManager::level_start_bigLevel(const std::string& level, const std::string& stage,
                                          const std::string& dayPlayed) {
    SendEvent("level_start_big", {ServiceParam::Text("level", level), ServiceParam::Text("stage", stage),
                                  ServiceParam::Text("day", dayPlayed)});
}

void BackendManager::level_complete(const std::string& level, const std::string& stage, int duration_stage_2) {
    SendEvent("level_complete", {ServiceParam::Text("level", level), ServiceParam::Text("stage", stage),
                                 ServiceParam::Integer("duration_stage_2", duration_stage_2)});
}

void BackendManager::level_complete_bigLevel(const std::string& level, const std::string& stage, int duration_stage_2) {
    SendEvent("level_complete_big", {ServiceParam::Text("level", level), ServiceParam::Text("stage", stage),
                                     ServiceParam::Integer("duration_stage_2", duration_stage_2),
                                     ServiceParam::Text("day", DayPlayedText())});
}

void BackendManager::level_fail(const std::string& level, const std::string& stage, int duration, int retry_stage,
                                int click_time, int object_left, const std::string& lose_type) {
    SendEvent("level_fail", {ServiceParam::Text("level", level), ServiceParam::Text("stage", stage),
                             ServiceParam::Integer("duration", duration), ServiceParam::Integer("retry_stage", retry_stage),
                             ServiceParam::Integer("click_time", click_time),
                             ServiceParam::Integer("object_left", object_left), ServiceParam::Text("lose_type", lose_type)});
    auto* data = SaveRecord();
    if (!data) return;
    if (AllowSum()) data->fbSumFailCount += 1;
    data->loseCountUserProperty += 1;
    OnSetUserProperty_Lose();
}

void BackendManager::checkpoint_end(const std::string& level, int duration_stage_1, int duration_stage_2,
                                    int retry_stage_1, int retry_stage_2, int click_time_stage_1,
                                    int click_time_stage_2, int total_duration, int retry_level) {
    SendEvent("checkpoint_end",
              {ServiceParam::Text("level", level), ServiceParam::Integer("duration_stage_1", duration_stage_1),
               ServiceParam::Integer("duration_stage_2", duration_stage_2),
               ServiceParam::Integer("retry_stage_1", retry_stage_1), ServiceParam::Integer("retry_stage_2", retry_stage_2),
               ServiceParam::Integer("click_time_stage_1", click_time_stage_1),
               ServiceParam::Integer("click_time_stage_2", click_time_stage_2),
               ServiceParam::Integer("total_duration", total_duration), ServiceParam::Integer("retry_level", retry_level)});
}

// Each parameter takes the argument of its own name: hint and undo are passed in one order and sent in
// the other.
void BackendManager::sum_level(const std::string& level, int failCount, int startCount, int boosterHoleCount,
                               int boosterUnscrewCount, int boosterUndoCount, int boosterHintCount,
                               int boosterReplayCount, int adsCount, int dailyChallengeCount, int tournamentCount,
                               int raceCount, int sessionCount, int dayPlay, int hammerCount, int startingBombCount,
                               int startingTimeCount, int reviveBombCount) {
    SendEvent("sum" + level + "Level",
              {ServiceParam::Integer("failCount", failCount), ServiceParam::Integer("startCount", startCount),
               ServiceParam::Integer("holeCount", boosterHoleCount),
               ServiceParam::Integer("unscrewCount", boosterUnscrewCount),
               ServiceParam::Integer("hintCount", boosterHintCount), ServiceParam::Integer("undoCount", boosterUndoCount),
               ServiceParam::Integer("replayCount", boosterReplayCount), ServiceParam::Integer("adsCount", adsCount),
               ServiceParam::Integer("dailyChallengeCount", dailyChallengeCount),
               ServiceParam::Integer("tournamentCount", tournamentCount), ServiceParam::Integer("raceCount", raceCount),
               ServiceParam::Integer("sessionCount", sessionCount), ServiceParam::Integer("day", dayPlay),
               ServiceParam::Integer("hammerCount", hammerCount),
               ServiceParam::Integer("startingBombCount", startingBombCount),
               ServiceParam::Integer("startingTimeCount", startingTimeCount),
               ServiceParam::Integer("reviveBombCount", reviveBombCount)});
}

BackendManager::SumLevelCounts BackendManager::SumLevelCounts::FromSaveRecord() {
    SumLevelCounts c;
    const auto* data = SaveRecord();
    if (!data) return c;
    c.failCount = data->fbSumFailCount;
    c.startCount = data->fbSumStartCount;
    c.boosterHoleCount = data->fbSumBoosterHoleCount;
    c.boosterUnscrewCount = data->fbSumBoosterUnscrewCount;
    c.boosterUndoCount = data->fbSumBoosterUndoCount;
    c.boosterHintCount = data->fbSumBoosterHintCount;
    c.boosterReplayCount = data->fbSumBoosterReplayCount;
    c.adsCount = data->fbSumAdsCount;
    c.dailyChallengeCount = data->fbSumDailyChallengeCount;
    c.tournamentCount = data->fbSumTournamentCount;
    c.raceCount = data->fbSumRaceCount;
    c.sessionCount = data->totalSession;
    c.dayPlay = data->daysPlayed;
    c.hammerCount = data->fbSumBoosterHammer;
    c.startingBombCount = data->fbSumBoosterStartingBomb;
    c.startingTimeCount = data->fbSumBoosterStartingTime;
    c.reviveBombCount = data->fbSumBoosterReviveBomb;
    return c;
}

void BackendManager::sum_level(const std::string& level, const SumLevelCounts& c) {
    sum_level(level, c.failCount, c.startCount, c.boosterHoleCount, c.boosterUnscrewCount, c.boosterUndoCount,
              c.boosterHintCount, c.boosterReplayCount, c.adsCount, c.dailyChallengeCount, c.tournamentCount,
              c.raceCount, c.sessionCount, c.dayPlay, c.hammerCount, c.startingBombCount, c.startingTimeCount,
              c.reviveBombCount);
}

void BackendManager::checkpoint_start(const std::string&, const std::string&) {}
void BackendManager::checkpoint_pre_level() {}
void BackendManager::level_stage(const std::string&, const std::string&, const std::string&) {}
void BackendManager::button_press(const std::string&) {}

// ---- Currencies and items

void BackendManager::ticket_earn(const std::string& placement, int value) {
    SendEvent("ticket_earn", {ServiceParam::Text("place", placement), ServiceParam::Integer("value", value)});
}
void BackendManager::silver_ticket_earn(const std::string& placement, int value) {
    SendEvent("silver_ticket_earn", {ServiceParam::Text("place", placement), ServiceParam::Integer("value", value)});
}
void BackendManager::golden_screw_earn(const std::string& placement, int value) {
    SendEvent("golden_screw_earn", {ServiceParam::Text("place", placement), ServiceParam::Integer("value", value)});
}

namespace {
platform::ServiceParams SpendParams(const std::string& placement, const std::string& level, bool isNextLevel) {
    return {ServiceParam::Text("place", placement), ServiceParam::Text("level", level),
            ServiceParam::Text("stage", Stage(isNextLevel))};
}
}  // namespace

void BackendManager::ticket_spend(const std::string& p, const std::string& l, bool n) {
    SendEvent("ticket_spend", SpendParams(p, l, n));
}
void BackendManager::ticket_spend_x2(const std::string& p, const std::string& l, bool n) {
    SendEvent("ticket_spend_x2", SpendParams(p, l, n));
}
void BackendManager::ticket_spend_x3(const std::string& p, const std::string& l, bool n) {
    SendEvent("ticket_spend_x3", SpendParams(p, l, n));
}
void BackendManager::silver_ticket_spend(const std::string& p, const std::string& l, bool n) {
    SendEvent("silver_ticket_spend", SpendParams(p, l, n));
}
void BackendManager::silver_ticket_spend_x2(const std::string& p, const std::string& l, bool n) {
    SendEvent("silver_ticket_spend_x2", SpendParams(p, l, n));
}
void BackendManager::silver_ticket_spend_x3(const std::string& p, const std::string& l, bool n) {
    SendEvent("silver_ticket_spend_x3", SpendParams(p, l, n));
}
void BackendManager::share_spend(const std::string& p, const std::string& l, bool n) {
    SendEvent("share_spend", SpendParams(p, l, n));
}

void BackendManager::golden_screw_spend(const std::string& placement, const std::string& level, bool isNextLevel,
                                        int value) {
    auto params = SpendParams(placement, level, isNextLevel);
    params.push_back(ServiceParam::Integer("value", value));
    SendEvent("golden_screw_spend", params);
}

void BackendManager::coins_spend(const std::string& place, int value, const std::string& item_name) {
    SendEvent("coins_spend", {ServiceParam::Text("place", place), ServiceParam::Integer("value", value),
                              ServiceParam::Text("item_name", item_name)});
}

// Five parameters with "booster" and "level" repeated; the service keeps one of each name, so three arrive.
void BackendManager::booster_spend(const std::string& booster, const std::string& level, bool isNextLevel) {
    SendEvent("booster_spend", {ServiceParam::Text("booster", booster), ServiceParam::Text("level", level),
                                ServiceParam::Text("stage", Stage(isNextLevel)), ServiceParam::Text("booster", booster),
                                ServiceParam::Text("level", level)});
    auto* data = SaveRecord();
    if (!data) return;
    data->boosterCountUserProperty += 1;
    OnSetUserProperty_Booster();
}

void BackendManager::shop(const std::string& name, const std::string& itemize, const std::string& payment_method) {
    SendEvent("shop", {ServiceParam::Text("name", name), ServiceParam::Text("itemize", itemize),
                       ServiceParam::Text("payment_method", payment_method)});
}

// ---- Ads

void BackendManager::ads_reward_complete(const std::string& placement) {
    if (!CanSendEvents()) return;
    SendEvent("ads_reward_complete", {ServiceParam::Text("place", placement), ServiceParam::Text("level", CurrentLevelText())});
    auto* data = SaveRecord();
    if (!data) return;
    if (AllowSum()) data->fbSumAdsCount += 1;
    data->rewardAdsCountUserProperty += 1;
    OnSetUserProperty_RewardAds();
}

void BackendManager::ads_inter_show(const std::string& placement) {
    if (!CanSendEvents()) return;
    SendEvent("ads_inter_show", {ServiceParam::Text("place", placement)});
    auto* data = SaveRecord();
    if (!data) return;
    data->interAdsCountUserProperty += 1;
    OnSetUserProperty_InterAds();
}

void BackendManager::ads_mrec_load() { SendEvent("ads_mrec_load", {}); }
void BackendManager::ads_mrec_click() { SendEvent("ads_mrec_click", {}); }
void BackendManager::ads_mrec_show() { SendEvent("ads_mrec_show", {}); }
void BackendManager::ads_mrec_fail(const std::string& errormsg) {
    SendEvent("ads_mrec_fail", {ServiceParam::Text("errormsg", errormsg)});
}
void BackendManager::ads_reward_offer(const std::string&) {}
void BackendManager::ads_reward_click(const std::string&) {}
void BackendManager::ads_reward_show(const std::string&) {}
void BackendManager::ads_reward_fail(const std::string&, const std::string&) {}
void BackendManager::ads_inter_load() {}
void BackendManager::ads_inter_click(const std::string&) {}
void BackendManager::ads_inter_fail(const std::string&) {}
void BackendManager::ADS_RevenuePain(const std::string&) {}

// ---- Meta-game

void BackendManager::spin(const std::string& level) { SendEvent("spin", {ServiceParam::Text("level", level)}); }
void BackendManager::spin_iap(const std::string& level) { SendEvent("spin_iap", {ServiceParam::Text("level", level)}); }

void BackendManager::daily_challenge_start(const std::string& level_date) {
    SendEvent("daily_challenge_start", {ServiceParam::Text("level_date", level_date)});
    if (auto* data = SaveRecord()) data->fbSumDailyChallengeCount += 1;
}

void BackendManager::daily_challenge_complete(const std::string& level_date, int duration, int retry) {
    SendEvent("daily_challenge_complete", {ServiceParam::Text("level_date", level_date),
                                           ServiceParam::Integer("duration", duration),
                                           ServiceParam::Integer("retry", retry)});
}

void BackendManager::daily_challenge_fail(const std::string& level_date) {
    SendEvent("daily_challenge_fail", {ServiceParam::Text("level_date", level_date)});
}

void BackendManager::checkpoint_login(const std::string& day) {
    SendEvent("checkpoint_login", {ServiceParam::Text("day", day)});
}

void BackendManager::fb_raceStart() {
    SendEvent("startRace", {});
    if (auto* data = SaveRecord()) data->fbSumRaceCount += 1;
}

void BackendManager::fb_tournamentStart(int stage) {
    SendEvent("startTournament", {ServiceParam::Integer("stage", stage)});
    if (auto* data = SaveRecord()) data->fbSumTournamentCount += 1;
}

void BackendManager::fb_finishRace(bool isWin) { SendEvent("claimRace", {ServiceParam::Integer("isWin", isWin ? 1 : 0)}); }

void BackendManager::fb_finishTournament(int stage, bool isWin) {
    SendEvent("claimTournament", {ServiceParam::Integer("stage", stage), ServiceParam::Integer("isWin", isWin ? 1 : 0)});
}

void BackendManager::fb_masterpass(const std::string& name, int value, const std::string& cash, const std::string& type,
                                   const std::string& level, const std::string& season) {
    SendEvent("masterpass", {ServiceParam::Text("name", name), ServiceParam::Integer("value", value),
                             ServiceParam::Text("cash", cash), ServiceParam::Text("type", type),
                             ServiceParam::Text("level", level), ServiceParam::Text("season", season),
                             ServiceParam::Text("day", DayPlayedText())});
}

void BackendManager::fb_thres(float thresValue) {
    SendEvent("thresValues", {ServiceParam::Number("value", static_cast<double>(thresValue))});
}

// ---- Wrappers nothing calls

void BackendManager::fb_track_login(int dayplayed) { SendEvent("fb_login_day" + std::to_string(dayplayed), {}); }
void BackendManager::fb_7daylogin() { SendEvent("fb_firstopen_7days", {}); }
void BackendManager::watched_35_inter() { SendEvent("watched_35_inter", {}); }

void BackendManager::earn_virtual_currency(const std::string& virtual_currency_name, int amount,
                                           const std::string& source) {
    SendEvent("earn_virtual_currency", {ServiceParam::Text("virtual_currency_name", virtual_currency_name),
                                        ServiceParam::Integer("value", amount), ServiceParam::Text("source", source)});
}

void BackendManager::spend_virtual_currency(const std::string& virtual_currency_name, int amount,
                                            const std::string& item_name) {
    SendEvent("spend_virtual_currency", {ServiceParam::Text("virtual_currency_name", virtual_currency_name),
                                         ServiceParam::Integer("value", amount),
                                         ServiceParam::Text("item_name", item_name)});
}

void BackendManager::play_mode(const std::string& map, const std::string& mode) {
    SendEvent("play_map_" + map, {ServiceParam::Text("mode", mode)});
}

void BackendManager::claim_quest(const std::string& questName) { SendEvent("claim_quest_" + questName, {}); }

void BackendManager::fb_shop(const std::string& name, const std::string& itemize, const std::string& categorize,
                             const std::string& payment_method) {
    SendEvent("fb_shop", {ServiceParam::Text("name", name), ServiceParam::Text("itemize", itemize),
                          ServiceParam::Text("categorize", categorize),
                          ServiceParam::Text("payment_method", payment_method)});
}

void BackendManager::fb_suicase_check(const std::string& marker, int reward_x2) {
    SendEvent("suitcase_check",
              {ServiceParam::Text("marker", marker), ServiceParam::Text("x2_suitcase", std::to_string(reward_x2))});
}

void BackendManager::coins_earn(const std::string& place, int value) {
    SendEvent("coins_earn", {ServiceParam::Text("place", place), ServiceParam::Integer("value", value)});
}

void BackendManager::booster_earn(const std::string& place, const std::string& booster, const std::string& level,
                                  const std::string& stage) {
    SendEvent("booster_earn", {ServiceParam::Text("place", place), ServiceParam::Text("booster", booster),
                               ServiceParam::Text("level", level), ServiceParam::Text("stage", stage)});
}

void BackendManager::marker_progress(const std::string& marker, bool isReceive) {
    SendEvent("marker_progress", {ServiceParam::Text("marker", marker), ServiceParam::Text("receive", isReceive ? "1" : "0")});
}

void BackendManager::fb_pinata_event(const std::string& m) { SendEvent("fb_pinata_event", {ServiceParam::Text("marker", m)}); }
void BackendManager::fb_balloonup_event(const std::string& m) {
    SendEvent("fb_balloonup_event", {ServiceParam::Text("marker", m)});
}
void BackendManager::fb_local_treasure(const std::string& m) {
    SendEvent("fb_local_treasure", {ServiceParam::Text("marker", m)});
}
void BackendManager::fb_hidden_pass_normal_claim(const std::string& m) {
    SendEvent("fb_hidden_pass_normal_claim", {ServiceParam::Text("marker", m)});
}
void BackendManager::fb_hidden_pass_vip_claim(const std::string& m) {
    SendEvent("fb_hidden_pass_vip_claim", {ServiceParam::Text("marker", m)});
}
void BackendManager::fb_pirate_quest(const std::string& m) { SendEvent("fb_pirate_quest", {ServiceParam::Text("Failed", m)}); }
void BackendManager::fb_area_decor(const std::string& map, const std::string& item) {
    SendEvent("fb_area_decor", {ServiceParam::Text("decor", map + "_" + item)});
}
void BackendManager::fb_button_press(const std::string&, const std::string&) {}
void BackendManager::fb_area_decor_unlock(const std::string&) {}

// ---- User properties

void BackendManager::StartProperty(PendingProperty which) {
    auto& pending = propertyPending[static_cast<int>(which)];
    if (pending) return;  // the waiting update reads the latest value when it runs
    pending = true;
    StartCoroutine(PropertyRoutine(which));
}

void BackendManager::OnSetUserProperty_Lose() { StartProperty(PendingProperty::Lose); }
void BackendManager::OnSetUserProperty_Booster() { StartProperty(PendingProperty::Booster); }
void BackendManager::OnSetUserProperty_RewardAds() { StartProperty(PendingProperty::RewardAds); }
void BackendManager::OnSetUserProperty_InterAds() { StartProperty(PendingProperty::InterAds); }
void BackendManager::OnSetUserProperty() { StartProperty(PendingProperty::Level); }
void BackendManager::OnSetUserProperties_Day(int day) {
    pendingDay = day;
    StartProperty(PendingProperty::Day);
}

engine::Routine BackendManager::IE_OnSetUserProperty_Lose() { return PropertyRoutine(PendingProperty::Lose); }
engine::Routine BackendManager::IE_OnSetUserProperty_Booster() { return PropertyRoutine(PendingProperty::Booster); }
engine::Routine BackendManager::IE_OnSetUserProperties_Day(int day) {
    pendingDay = day;
    return PropertyRoutine(PendingProperty::Day);
}
engine::Routine BackendManager::IE_OnSetUserProperty_RewardAds() { return PropertyRoutine(PendingProperty::RewardAds); }
engine::Routine BackendManager::IE_OnSetUserProperty_InterAds() { return PropertyRoutine(PendingProperty::InterAds); }
engine::Routine BackendManager::ie_OnSetUserProperty() { return PropertyRoutine(PendingProperty::Level); }

engine::Routine BackendManager::PropertyRoutine(PendingProperty which) {
    co_await engine::WaitUntil([this] { return check->backendReady.load(); });
    propertyPending[static_cast<int>(which)] = false;
    if (!CanSendEvents()) co_return;
    if (which == PendingProperty::Day) {
        OnSetProperty("user_day", pendingDay);
        co_return;
    }
    auto* data = SaveRecord();
    if (!data) {
        engine::Log::Error("User Property Error: no save record");
        co_return;
    }
    switch (which) {
        case PendingProperty::Lose: OnSetProperty("user_lose", data->loseCountUserProperty); break;
        case PendingProperty::Booster: OnSetProperty("user_booster", data->boosterCountUserProperty); break;
        case PendingProperty::RewardAds: OnSetProperty("user_rwads", data->rewardAdsCountUserProperty); break;
        case PendingProperty::InterAds: OnSetProperty("user_interads", data->interAdsCountUserProperty); break;
        case PendingProperty::Level: OnSetProperty("level", data->level + 1); break;
        default: break;
    }
}

void BackendManager::OnSetProperty(const std::string& key, const std::string& value) {
    try {
        platform::ReportingServices::Analytics().SetUserProperty(key, value);
    } catch (const std::exception& e) {
        engine::Log::Error("User Property Error: " + key + ": " + e.what());
    }
}
