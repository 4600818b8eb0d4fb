#include "services/BackendManager.h"

#include <cstdint>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/routine/Routine.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "platform/RemoteConfig.h"

namespace {

platform::RemoteConfig& Service() { return platform::RemoteConfig::DefaultInstance(); }

bool RemoteBool(const char* key) { return Service().GetBoolean(key); }

// 64-bit remote integers keep their low 32 bits, read as a signed integer.
int RemoteInt(const char* key) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(Service().GetLong(key))));
}

float RemoteFloat(const char* key) { return static_cast<float>(RemoteInt(key)); }

template <class T>
T& Required(T* manager, const char* name) {
    if (!manager) throw std::runtime_error(std::string(name) + " does not exist yet");
    return *manager;
}

}  // namespace

void BackendManager::Awake() {
    if (Ins && Ins.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Ins = this;
    backendIniting = true;
}

void BackendManager::Start() {
    if (Ins.get() == this) StartCoroutine(StartRoutine());
}

engine::Routine BackendManager::StartRoutine() {
    CheckBackend();
    co_await engine::WaitUntil([this] { return !backendIniting; });
    if (!backendReady) {
        engine::Log::Error("Backend Error: the services are not available; no remote configuration this run");
        co_return;
    }
    fetch([](bool) {});
}

// The desktop has no services library to check: its services are always available.
void BackendManager::CheckBackend() {
    backendReady = true;
    backendIniting = false;
}

void BackendManager::fetch(std::function<void(bool)> onFetchComplete) {
    engine::Ref<BackendManager> self(this);
    Service().FetchAsync([self, onFetchComplete](const platform::RemoteConfigFetchResult& result) {
        if (!result.success) {
            engine::Log::Warning("Backend: remote configuration fetch failed: " + result.error);
            if (onFetchComplete) onFetchComplete(false);
            return;
        }
        Service().Activate();
        if (self) self->RefrectProperties();
        if (onFetchComplete) onFetchComplete(true);
    });
}

void BackendManager::RefrectProperties() {
    try {
        GameConfig& config = Required(GameConfig::instance.get(), "GameConfig");
        config.isAllowRating = RemoteBool("Allow_Rating");
        config.isRealRating = RemoteBool("Real_Rating");
        Required(GameManager::instance.get(), "GameManager").canDB = RemoteBool("canDB");
        config.canTournament = RemoteBool("canTournament");
        config.dailyChallengeTime = RemoteInt("timeDailyChallenge");
        config.triggerPopCapping = RemoteInt("triggerPopCapping");
        config.shareCapping = RemoteInt("share_Capping");
        config.openDailyRewardLevel = RemoteInt("DailyReward_OpenLevel");
        config.dailyChallengeOpenLevel = RemoteInt("DailyChallenge_OpenLevel");
        config.percentFakeData = RemoteFloat("winrateFakeData");
        config.delayTimeNoti = RemoteInt("delayTimeNoti");
        config.cappingInter = RemoteFloat("Inter_Capping");
        config.cappingInterAfterAds = RemoteFloat("Inter_Capping_AfterAds");
        config.levelStartEndlessTreasure = RemoteInt("levelEndlessTreasure");
        config.LeaderBoardLvLog = RemoteInt("levelLogLeaderboard");
        config.allowAdsLoseTime = RemoteBool("Allow_Ads_LoseTime");
        config.bigLevelCondition = RemoteInt("bigLevel");
        config.canThres = RemoteBool("canThreshold");
        config.lvUnlockEventRace = RemoteInt("levelRace");
        config.lvUnlockEventTour = RemoteInt("levelTour");
        if (config.isMkt) {
            config.skipAdsRewardCountShortCapping = 3;
            config.skipAdsRewardCountLongCapping = 5;
            config.skipAdsShowAfterBuyCappingTime = 24;
        } else {
            config.skipAdsRewardCountShortCapping = RemoteInt("SkipAds_RwShortCapping");
            config.skipAdsRewardCountLongCapping = RemoteInt("SkipAds_RwLongCapping");
            config.skipAdsShowAfterBuyCappingTime = RemoteInt("SkipAds_TimeLongCapping");
        }
        auto& data = Required(DataManager::instance.get(), "DataManager").dataSaved;
        if (data.isFirstSkipAds) data.rewardSkipAdsCountTarget = config.skipAdsRewardCountShortCapping;

        Level_PlayTime_Class playTime;
        if (engine::FromJsonText(RemoteConfigString("Playtime_Stage2"), playTime))
            config.allPlayTimeStage2 = playTime.playTime;
        else
            engine::Log::Error("Backend Error: remote Playtime_Stage2 is unreadable; step-2 times kept");

        Exchange_Config exchange;
        if (engine::FromJsonText(RemoteConfigString("exchange"), exchange)) {
            config.exchange_config = exchange;
            config.silverExchangeAmount = exchange.silver_exchange;
            config.silverExchangeGoldAmount = exchange.silver_exchange_gold;
            config.ticketExchangeAmount = exchange.ticket_exchange;
            config.ticketExchangeGoldAmount = exchange.ticket_exchange_gold;
        } else {
            engine::Log::Error("Backend Error: remote exchange is unreadable; exchange amounts kept");
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Backend Error: remote values not copied: ") + e.what());
        return;
    }
    is_remote_config_success = true;
}

std::string BackendManager::RemoteConfigString(const std::string& key) { return Service().GetString(key); }
