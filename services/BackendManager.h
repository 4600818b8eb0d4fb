#pragma once

#include <source_location>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "foundation/ManagerAccess.h"
#include "engine/core/Dispatch.h"
#include "foundation/IBackendManager.h"
#include "platform/RealtimeDatabase.h"
#include "platform/ServiceRecord.h"

namespace engine {
class Routine;
}

// The way to the outside services: the services' dependency check, the remote-configuration fetch and
// the copy of the remote values, one analytics wrapper per event, the user properties and the realtime
// database root. The wrappers send nothing in development builds (the counters they move still move).
class BackendManager : public engine::Component, public IBackendManager {
public:
    static inline engine::Ref<BackendManager> Ins;
    // The checked accessor: the live instance, or null after a report naming the caller's file.
    static BackendManager* Get(std::source_location where = std::source_location::current()) {
        return CheckedInstance<BackendManager>(Ins, where);
    }
    // The live instance without a report, where its absence is normal.
    static BackendManager* Peek() { return Ins.get(); }

    static const std::array<const char*, 118> COUNTRY_CODES;

    // Set last, on the main thread, once the remote values are copied; polled by other subsystems.
    std::atomic<bool> is_remote_config_success{false};
    // Start-up is over either way: the values were copied, or the check or the fetch failed. Waiters go on
    // with their defaults once this is set (the battle pass then counts as switched off).
    std::atomic<bool> is_remote_config_settled{false};

    platform::DatabaseReference reference;  // root of the realtime database, set by the start routine
    std::string countryCode;                // the player's two-letter country, set by the start routine

    BackendManager();
    ~BackendManager() override;

    bool BackendReady() const;
    bool BackendIniting() const;
    // Whether the remote values were copied, or start-up gave up on them.
    bool IsRemoteConfigDone() const override { return is_remote_config_success || is_remote_config_settled; }

    // Worker-thread completions (realtime database) hold this and run only while the manager lives.
    std::weak_ptr<void> CompletionToken() const { return liveness.Watch(); }

    void Awake() override;
    void Start() override;

    void CheckBackend();
    // Fetches remote configuration; on success activates it and copies the values (main thread), then
    // calls onFetchComplete(true); on failure onFetchComplete(false).
    void fetch(std::function<void(bool)> onFetchComplete);
    void RefrectProperties();

    // A record's text from the activated remote configuration; "" when the key is absent.
    static std::string RemoteConfigString(const std::string& key);

    // Country leaderboard (BackendManagerLeaderboard.cpp): the install counter, the ranking fetch, the win
    // counters of the player's country and the per-player level board. Each starts at most one request.
    void Log1stOpenTable2();
    void Log1stOpen();
    void FetchDataCountry();
    void GetTotalUser();
    void FetchDataWin();
    void UpdateData();
    void UpdateUserDataBoard();
    // The win counters of the player's country (every qualifying win, and once per install: "winlv1st"
    // is stored once that count has succeeded).
    void LogWinLeaderBoard() override;
    void LogWinLevelOnce() override;
    void ReadLeaderBoard();
    int GetScoreByCountry(const std::string& _countryCode);
    void FetchDataByCountryCode(const std::string& _countryCode, std::function<void()> OnComplete);
    void GetUserDataByLevel(int level);
    void TestNewDB();
    // The bracket event's copy of the player's count, and its query.
    void UpdateDataBarCount();
    void SetupUserDataBarCount();
    // Whether a country code may name a database node: one of COUNTRY_CODES.
    static bool IsKnownCountryCode(const std::string& code);

    // Live-event rosters (BackendManagerEvents.cpp).
    void SetupUserDataRace();
    void SetupUserDataTour();
    void ChangeDataPlayerTour() override;
    void ChangeDataPlayerTour(const platform::DataSnapshot& snapshot);
    void ChangeDataPlayer();
    void ContinueTrackDataTour() {}
    void ContinueTrackDataRace() {}

    // Level flow.
    void level_start(const std::string& level, const std::string& stage, const std::string& dayPlayed);
    void level_start_bigLevel(const std::string& level, const std::string& stage, const std::string& dayPlayed);
    void level_complete(const std::string& level, const std::string& stage, int duration_stage_2) override;
    void level_complete_bigLevel(const std::string& level, const std::string& stage, int duration_stage_2) override;
    void level_fail(const std::string& level, const std::string& stage, int duration, int retry_stage, int click_time,
                    int object_left, const std::string& lose_type);
    void checkpoint_end(const std::string& level, int duration_stage_1, int duration_stage_2, int retry_stage_1,
                        int retry_stage_2, int click_time_stage_1, int click_time_stage_2, int total_duration,
                        int retry_level) override;
    void sum_level(const std::string& level, int failCount, int startCount, int boosterHoleCount,
                   int boosterUnscrewCount, int boosterUndoCount, int boosterHintCount, int boosterReplayCount,
                   int adsCount, int dailyChallengeCount, int tournamentCount, int raceCount, int sessionCount,
                   int dayPlay, int hammerCount, int startingBombCount, int startingTimeCount, int reviveBombCount);
    using IBackendManager::SumLevelCounts;
    void sum_level(const std::string& level, const SumLevelCounts& counts) override;
    void checkpoint_start(const std::string& level, const std::string& stage);
    void checkpoint_pre_level() override;
    void level_stage(const std::string& level, const std::string& stage, const std::string& status) override;
    void button_press(const std::string& type);

    // Currencies and items.
    void ticket_earn(const std::string& placement, int value) override;
    void silver_ticket_earn(const std::string& placement, int value) override;
    void golden_screw_earn(const std::string& placement, int value) override;
    void ticket_spend(const std::string& placement, const std::string& level, bool isNextLevel);
    void ticket_spend_x2(const std::string& placement, const std::string& level, bool isNextLevel);
    void ticket_spend_x3(const std::string& placement, const std::string& level, bool isNextLevel);
    void silver_ticket_spend(const std::string& placement, const std::string& level, bool isNextLevel) override;
    void silver_ticket_spend_x2(const std::string& placement, const std::string& level, bool isNextLevel);
    void silver_ticket_spend_x3(const std::string& placement, const std::string& level, bool isNextLevel);
    void share_spend(const std::string& placement, const std::string& level, bool isNextLevel);
    void golden_screw_spend(const std::string& placement, const std::string& level, bool isNextLevel, int value);
    void coins_spend(const std::string& place, int value, const std::string& item_name);
    void booster_spend(const std::string& booster, const std::string& level, bool isNextLevel) override;
    void shop(const std::string& name, const std::string& itemize, const std::string& payment_method);

    // Ads.
    void ads_reward_complete(const std::string& placement);
    void ads_inter_show(const std::string& placement);
    void ads_mrec_load();
    void ads_mrec_click();
    void ads_mrec_show();
    void ads_mrec_fail(const std::string& errormsg);
    void ads_reward_offer(const std::string& placement);
    void ads_reward_click(const std::string& placement);
    void ads_reward_show(const std::string& placement);
    void ads_reward_fail(const std::string& placement, const std::string& errormsg);
    void ads_inter_load();
    void ads_inter_click(const std::string& placement);
    void ads_inter_fail(const std::string& errormsg);
    void ADS_RevenuePain(const std::string& data);

    // Meta-game.
    void spin(const std::string& level);
    void spin_iap(const std::string& level);
    void daily_challenge_start(const std::string& level_date);
    void daily_challenge_complete(const std::string& level_date, int duration, int retry);
    void daily_challenge_fail(const std::string& level_date);
    void checkpoint_login(const std::string& day);
    void checkpoint_login(int day) { checkpoint_login(std::to_string(day)); }
    void fb_raceStart();
    void fb_tournamentStart(int stage);
    void fb_finishRace(bool isWin);
    void fb_finishTournament(int stage, bool isWin);
    void fb_masterpass(const std::string& name, int value, const std::string& cash, const std::string& type,
                       const std::string& level, const std::string& season);
    void fb_thres(float thresValue);

    // Wrappers nothing in the game calls; each sends under the same rule.
    void fb_track_login(int dayplayed);
    void fb_7daylogin();
    void watched_35_inter();
    void earn_virtual_currency(const std::string& virtual_currency_name, int amount, const std::string& source);
    void spend_virtual_currency(const std::string& virtual_currency_name, int amount, const std::string& item_name);
    void play_mode(const std::string& map, const std::string& mode);
    void claim_quest(const std::string& questName);
    void fb_shop(const std::string& name, const std::string& itemize, const std::string& categorize,
                 const std::string& payment_method);
    void fb_suicase_check(const std::string& marker, int reward_x2);
    void coins_earn(const std::string& place, int value);
    void booster_earn(const std::string& place, const std::string& booster, const std::string& level,
                      const std::string& stage);
    void marker_progress(const std::string& marker, bool isReceive);
    void fb_pinata_event(const std::string& marker);
    void fb_balloonup_event(const std::string& marker);
    void fb_local_treasure(const std::string& marker);
    void fb_hidden_pass_normal_claim(const std::string& marker);
    void fb_hidden_pass_vip_claim(const std::string& marker);
    void fb_pirate_quest(const std::string& marker);
    void fb_area_decor(const std::string& map, const std::string& item);
    void fb_button_press(const std::string& btName, const std::string& Note);
    void fb_area_decor_unlock(const std::string& map);

    // User properties: every call starts its own routine, which waits for the services to be ready and
    // then sends the value current then (the day sends the number it was given). Calls never merge.
    void OnSetUserProperty_Lose();
    void OnSetUserProperty_Booster();
    void OnSetUserProperty_RewardAds();
    void OnSetUserProperty_InterAds();
    void OnSetUserProperty();
    void OnSetUserProperties_Day(int day);
    engine::Routine IE_OnSetUserProperty_Lose();
    engine::Routine IE_OnSetUserProperty_Booster();
    engine::Routine IE_OnSetUserProperties_Day(int day);
    engine::Routine IE_OnSetUserProperty_RewardAds();
    engine::Routine IE_OnSetUserProperty_InterAds();
    engine::Routine ie_OnSetUserProperty();
    // Sets a user property; an error is logged with the key and dropped.
    void OnSetProperty(const std::string& key, const std::string& value);
    void OnSetProperty(const std::string& key, int value) { OnSetProperty(key, std::to_string(value)); }

    // Whether the analytics events are sent in this build (not in development builds).
    static bool CanSendEvents();
    // Sends one analytics event under the development-build rule; a service error is logged and dropped.
    static void SendEvent(const std::string& name, const platform::ServiceParams& parameters);

private:
    enum class UserProperty { Lose = 0, Booster, RewardAds, InterAds, Level, Day };

    engine::Routine StartRoutine();
    engine::Routine PropertyRoutine(UserProperty which, int day = 0);
    void CopyRemoteValues();
    void Settle(const char* why);

    // The two flags the dependency check writes from its worker thread; shared, so a check answering
    // after the manager is gone writes into state that still exists.
    struct CheckState {
        std::atomic<bool> backendReady{false};
        std::atomic<bool> backendIniting{true};
    };
    std::shared_ptr<CheckState> check = std::make_shared<CheckState>();
    bool isIOS = false;
    engine::Liveness liveness;
    // A count in flight, so that a second call before its answer does not count twice.
    bool firstOpenPending = false;
    bool winLevelOncePending = false;

    // The node names of this platform.
    std::string NodeTotalUser() const;
    std::string NodeRank() const;
    std::string NodeWinCount() const;
    std::string NodeUserData() const;
    // The player's country when it may name a node; "" (logged once per reason) otherwise.
    std::string CheckedCountryCode() const;
    engine::Routine MarkEventRunningLater(bool race);
};
