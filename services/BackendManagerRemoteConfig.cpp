/*
 * Fetches the remote configuration and copies its values into the game configuration, the game
 * manager, the ad manager and the save record. After a successful fetch the values are activated,
 * copied key by key and only then reported to the caller; a failed fetch settles without copying.
 * GuardKey surrounds the copies, so a missing manager or an exception costs that key and not the
 * rest. Numbers pass through CopyNonNegative, and the two JSON values are checked as a whole
 * before they replace anything.
 */
#include "services/BackendManager.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "platform/RemoteConfig.h"
#include "services/AdsManager.h"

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

std::string Quoted(const std::string& text) {
    // Keeps a long remote text, such as a JSON value in the wrong key, from flooding the log.
    constexpr std::size_t SHOWN = 40;
    return "\"" + (text.size() > SHOWN ? text.substr(0, SHOWN) + "..." : text) + "\"";
}

// Durations, levels, counts and cappings, copied as the narrowed integer (converted for a float
// destination). A missing key writes 0. A value that is no number ("abc", true) or lies beyond 64 bits,
// and a negative one (also after narrowing), keep the previous value, logged.
template <class T>
void CopyNonNegative(const char* key, T& destination) {
    const platform::RemoteConfigValue remote = RemoteValue(key);
    // Tested before the number is parsed, because an absent key and an unreadable value end
    // differently: the first writes 0, the second keeps what was there.
    if (remote.Source() == platform::RemoteConfigValueSource::Missing) {
        destination = 0;
        return;
    }
    const std::optional<int64_t> number = remote.IntegerValue();
    if (!number) {
        engine::Log::Error(std::string("Backend Error: remote key ") + key + " holds " + Quoted(remote.StringValue()) +
                           ", not an integer; keeping " + std::to_string(destination));
        return;
    }
    const T value = static_cast<T>(Narrow(*number));
    // Checked after narrowing and conversion, so a large positive number that turned negative on
    // the way is caught as well. Zero is accepted.
    if (value < 0) {
        engine::Log::Error(std::string("Backend Error: remote key ") + key + " is negative (" +
                           std::to_string(value) + "); keeping " + std::to_string(destination));
        return;
    }
    destination = value;
}

template <class T>
T& Required(T* manager, const char* name) {
    // Thrown for GuardKey to catch: the key is logged as not copied and the next one gets its
    // turn.
    if (!manager) throw std::runtime_error(std::string(name) + " does not exist yet");
    return *manager;
}

// The ad gate's app-open switches, written when the gate carries them.
template <class Gate>
void SetAppOpenSwitch(Gate& gate, const char* key, bool value) {
    const std::string name = key;
    // Decided at compile time for the gate's type. A gate without all three members still
    // compiles, because the branch that names them is then discarded.
    if constexpr (requires { gate.AOA_FirstOpen; gate.AOA_SessionStart; gate.AOA_SwitchApps; }) {
        if (name == "AOA_FirstOpen") gate.AOA_FirstOpen = value;
        if (name == "AOA_SessionStart") gate.AOA_SessionStart = value;
        if (name == "AOA_SwitchApps") gate.AOA_SwitchApps = value;
    } else {
        engine::Log::Debug("Backend: the ad gate has no " + name + " yet; value " + (value ? "true" : "false"));
    }
}

template <class F>
bool GuardKey(const char* key, F&& copy) {
    // Catches exceptions derived from std::exception; anything else would pass through and end the
    // copying of the remaining keys.
    try {
        copy();
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Backend Error: remote key ") + key + " not copied: " + e.what());
        return false;
    }
}

}  // namespace

void BackendManager::fetch(std::function<void(bool)> onFetchComplete) {
    // The callback holds a Ref instead of a bare pointer and tests it before each use, since the
    // answer can arrive long after this call.
    engine::Ref<BackendManager> self(this);
    try {
        Service().FetchAsync([self, onFetchComplete](const platform::RemoteConfigFetchResult& result) {
            if (!result.success) {
                engine::Log::Warning("Backend: remote configuration fetch failed: " + result.error);
                if (self) self->Settle("fetch failed");
                if (onFetchComplete) onFetchComplete(false);
                return;
            }
            // Fetched values are not visible to GetValue until they are activated, so this has to
            // come before the copying.
            Service().Activate();
            // Done before the caller's callback, which can therefore read the new settings
            // straight away.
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
    // Both flags go up after the copying, so code that waits for them finds the values in place.
    // Success means that the fetch worked; single keys may still have kept their old values.
    is_remote_config_success = true;
    is_remote_config_settled = true;
}

// Each key is guarded on its own: one that cannot be copied is logged and the others still are.
void BackendManager::CopyRemoteValues() {
    for (const char* key : {"AOA_FirstOpen", "AOA_SessionStart", "AOA_SwitchApps"})
        GuardKey(key, [key] {
            // Read before the manager is required, so a missing key is logged even when there is
            // no ad manager to receive it.
            const bool value = RemoteBool(key);
            SetAppOpenSwitch(Required(AdsManager::Get(), "AdsManager"), key, value);
        });
    GuardKey("Allow_Rating",
             [] { Required(GameConfig::Get(), "GameConfig").isAllowRating = RemoteBool("Allow_Rating"); });
    GuardKey("Real_Rating", [] { Required(GameConfig::Get(), "GameConfig").isRealRating = RemoteBool("Real_Rating"); });
    GuardKey("canDB", [] {
        const bool value = RemoteBool("canDB");
        Required(GameManager::Get(), "GameManager").canDB = value;
    });
    GuardKey("canTournament",
             [] { Required(GameConfig::Get(), "GameConfig").canTournament = RemoteBool("canTournament"); });

    struct IntKey {
        const char* key;
        // A pointer to member lets one helper serve all integer settings; a new key needs only its
        // name and its field.
        int GameConfig::*field;
    };
    static const IntKey firstInts[] = {{"timeDailyChallenge", &GameConfig::dailyChallengeTime},
                                       {"triggerPopCapping", &GameConfig::triggerPopCapping},
                                       {"share_Capping", &GameConfig::shareCapping},
                                       {"DailyReward_OpenLevel", &GameConfig::openDailyRewardLevel},
                                       {"DailyChallenge_OpenLevel", &GameConfig::dailyChallengeOpenLevel}};
    auto copyInt = [](const IntKey& k) {
        GuardKey(k.key, [&k] {
            // Looked up for each key inside the guard, so a missing configuration is logged key by
            // key instead of ending the method.
            GameConfig& config = Required(GameConfig::Get(), "GameConfig");
            CopyNonNegative(k.key, config.*k.field);
        });
    };
    auto copyFloat = [](const char* key, float GameConfig::*field) {
        GuardKey(key, [key, field] {
            GameConfig& config = Required(GameConfig::Get(), "GameConfig");
            CopyNonNegative(key, config.*field);
        });
    };
    for (const auto& k : firstInts) copyInt(k);
    copyFloat("winrateFakeData", &GameConfig::percentFakeData);
    copyInt({"delayTimeNoti", &GameConfig::delayTimeNoti});
    copyFloat("Inter_Capping", &GameConfig::cappingInter);
    copyFloat("Inter_Capping_AfterAds", &GameConfig::cappingInterAfterAds);
    copyInt({"levelEndlessTreasure", &GameConfig::levelStartEndlessTreasure});
    copyInt({"levelLogLeaderboard", &GameConfig::LeaderBoardLvLog});
    GuardKey("Allow_Ads_LoseTime",
             [] { Required(GameConfig::Get(), "GameConfig").allowAdsLoseTime = RemoteBool("Allow_Ads_LoseTime"); });
    copyInt({"bigLevel", &GameConfig::bigLevelCondition});
    GuardKey("canThreshold", [] { Required(GameConfig::Get(), "GameConfig").canThres = RemoteBool("canThreshold"); });
    copyInt({"levelRace", &GameConfig::lvUnlockEventRace});
    copyInt({"levelTour", &GameConfig::lvUnlockEventTour});

    GuardKey("SkipAds", [&] {
        GameConfig& config = Required(GameConfig::Get(), "GameConfig");
        // With isMkt set, the three fixed numbers apply and the remote SkipAds keys are not read
        // at all.
        if (config.isMkt) {
            config.skipAdsRewardCountShortCapping = 3;
            config.skipAdsRewardCountLongCapping = 5;
            config.skipAdsShowAfterBuyCappingTime = 24;
            return;
        }
        // Each copyInt carries its own guard, so a bad value in one of these keys does not stop
        // the other two.
        copyInt({"SkipAds_RwShortCapping", &GameConfig::skipAdsRewardCountShortCapping});
        copyInt({"SkipAds_RwLongCapping", &GameConfig::skipAdsRewardCountLongCapping});
        copyInt({"SkipAds_TimeLongCapping", &GameConfig::skipAdsShowAfterBuyCappingTime});
    });
    GuardKey("rewardSkipAdsCountTarget", [] {
        auto& data = Required(DataManager::Record(), "DataManager");
        // Relies on the SkipAds step above having run, because it copies the short capping chosen
        // there: with isMkt set the target becomes 3. Once isFirstSkipAds is false, the target
        // already in the save record stays.
        if (data.isFirstSkipAds)
            data.rewardSkipAdsCountTarget = Required(GameConfig::Get(), "GameConfig").skipAdsRewardCountShortCapping;
    });

    GuardKey("Playtime_Stage2", [] {
        GameConfig& config = Required(GameConfig::Get(), "GameConfig");
        // Parsed into a local object, so a text that fails halfway cannot leave the configuration
        // partly changed.
        Level_PlayTime_Class playTime;
        if (!engine::FromJsonText(RemoteConfigString("Playtime_Stage2"), playTime)) {
            engine::Log::Error("Backend Error: remote Playtime_Stage2 is unreadable; step-2 times kept");
            return;
        }
        // One negative entry rejects the whole list, since the times are replaced together. A time
        // or level of 0 passes.
        for (const auto& entry : playTime.playTime)
            if (entry.timePlay < 0 || entry.level < 0) {
                engine::Log::Error("Backend Error: remote Playtime_Stage2 holds a negative time or level; step-2 "
                                   "times kept");
                return;
            }
        config.allPlayTimeStage2 = playTime.playTime;
    });

    GuardKey("exchange", [] {
        GameConfig& config = Required(GameConfig::Get(), "GameConfig");
        Exchange_Config exchange;
        if (!engine::FromJsonText(RemoteConfigString("exchange"), exchange)) {
            engine::Log::Error("Backend Error: remote exchange is unreadable; exchange amounts kept");
            return;
        }
        // Stricter than the play times: 0 is refused here too. A single bad amount keeps all four
        // old ones, so both sides of an exchange come from the same remote value.
        if (exchange.silver_exchange <= 0 || exchange.silver_exchange_gold <= 0 || exchange.ticket_exchange <= 0 ||
            exchange.ticket_exchange_gold <= 0) {
            engine::Log::Error("Backend Error: remote exchange holds an amount of 0 or below; exchange amounts kept");
            return;
        }
        // The amounts are held twice, as the whole record and as four separate fields. All are
        // written together so that readers of either form see the same numbers.
        config.exchange_config = exchange;
        config.silverExchangeAmount = exchange.silver_exchange;
        config.silverExchangeGoldAmount = exchange.silver_exchange_gold;
        config.ticketExchangeAmount = exchange.ticket_exchange;
        config.ticketExchangeGoldAmount = exchange.ticket_exchange_gold;
    });
}

// Returns the text as the service gives it, without the missing-key warning of RemoteValue; the
// two JSON steps above report an unreadable text themselves.
std::string BackendManager::RemoteConfigString(const std::string& key) { return Service().GetString(key); }
