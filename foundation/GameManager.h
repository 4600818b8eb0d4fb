#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/ui/UIEvent.h"
#include "foundation/RewardTypes.h"
#include "foundation/SingletonComponent.h"
#include "foundation/CountryRecord.h"
#include "foundation/VipInfo.h"

namespace engine {
class GameObject;
class Routine;
class Transform;
}

enum class GameState { GAMEPLAY = 0, FINISH = 1 };

// Starts the game once per run, keeps the game clock, grants currencies and flies their tokens to the
// counters. Kept across scene changes.
class GameManager : public SingletonComponent<GameManager> {
public:
    using OnFetchScoreByContryCodeHandle = engine::UIEvent<std::string, int>;
    using OnTreasureClaimHandle = engine::UIEvent<int>;

    // The token kinds of the fly, in the order the chain flies them (gold is never granted).
    enum class FlyKind { Ticket = 0, SilverTicket = 1, GoldenScrew = 2, Gold = 3 };

    static constexpr int MAX_FLY_TOKENS = 5;
    static constexpr const char* TICKET_HOLDER_NAME = "ticketHolder";
    // Setting: a fixed seed for the run's randomness (tests, tools); without it the clock seeds each run.
    static constexpr const char* SETTING_RANDOM_SEED = "random_seed";

    GameManager();

    GameState state = GameState::GAMEPLAY;
    bool canDB = true;
    std::map<std::string, int> countryData;
    std::vector<CountryRecord> countryRecordsWinScore;
    std::vector<CountryRecord> countryRecordsWinCount;
    bool isVip = false;
    int totalTimeBreak = 0;  // minutes away counted by the last break check
    static inline OnFetchScoreByContryCodeHandle OnFetchScoreByContryCode;
    static inline OnTreasureClaimHandle OnTreasureClaim;
    bool isTest = false;
    // Monotonic reading (seconds, 64-bit) taken together with datetimeInternet; 0 or less means no
    // network time yet. The game clock is datetimeInternet plus the monotonic time since this reading.
    double realtimeGetInternet = -9999;
    std::optional<engine::DateTime> datetimeInternet;
    engine::DateTime datetimeCheat;
    bool isOnTime = false;  // kept from the scene; VIP days always count by the game clock
    bool isSpinIAP = false;

    // Fly routes, counts and armed flags, one group per token kind.
    engine::Ref<engine::Transform> startTicketPos, finishTicketPos;
    engine::Ref<engine::Transform> startGoldPos, finishGoldPos;
    engine::Ref<engine::Transform> startSilverTicketPos, finishSilverTicketPos;
    engine::Ref<engine::Transform> startGoldenScrewPos, finishGoldenScrewPos;
    int ticketCount = 0, goldCount = 0, silverTicketCount = 0, goldenScrewCount = 0;
    bool canTicketFly = false, canGoldFly = false, canSilverTicketFly = false, canGoldenScrewFly = false;
    // Parent of every flying token and the point they start from; built in code when none is set.
    engine::Ref<engine::Transform> ticketHolder;
    // Token templates, copied for every token; built in code when none is set.
    engine::Ref<engine::GameObject> ticketPrefab, goldPrefab, silverTicketPrefab, goldenScrewPrefab;
    bool isBuyTriggerDay3 = false, isBuyTriggerDay7 = false, isBuyTriggerDay30 = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Start-up, clock and notifications. The network time comes from platform::PlatformServices::NetworkTime.
    void ResetTicketInfinity();
    engine::Routine GetTimeInternet(int timeOut, std::function<void()> OnFinish, std::function<void()> OnFail);
    engine::DateTime GetTimeLocal();
    void SetupDefaultNotifi();
    void SetupNotifi(const std::string& mess, int afterMinute);
    void SetupAndroidNotifi();
    bool IsInternet();
    bool IsState(GameState value) const { return state == value; }
    void ChangeState(GameState value) { state = value; }

    // A network time (UTC milliseconds) on the device's local wall clock; none for a time before
    // GameConst::ORIGINAL_TIME, which is a wrong answer rather than a time.
    static std::optional<engine::DateTime> LocalNetworkTime(int64_t utcMs);

    // Granting.
    void AddBooster(const RewardUnit& reward, const std::string& placement);
    void AddReward(const std::vector<RewardUnit>& rewards, const std::string& placement);
    void AddRewardList(const std::vector<RewardUnit>& rewards, const std::string& placement);
    void AddBooster(const RewardUnit& reward, VipType vipType);
    void AddReward(const std::vector<RewardUnit>& rewards, VipType vipType);

    // Fly routes: the start is ticketHolder, the finish the given counter icon.
    void SetupTicketRoute(engine::Transform* start, engine::Transform* finish);
    void SetupTicketRouteDefault(engine::Transform* finish);
    void SetupSilverTicketRouteDefault(engine::Transform* finish);
    void SetupGoldenScrewRouteDefault(engine::Transform* finish);
    void SetupGoldRouteDefault(engine::Transform* finish);

    // The fly chain: tickets, then silver tickets, then golden screws. AutoFly saves first.
    void AutoFly();
    void AutoFlySilverTicket();
    void AutoFlyGoldenScrew();
    void AutoFlyGold();
    void StartFlying(int num);
    engine::Routine IEStartFlying(int num);
    engine::Routine IEStartFlyingSilverTicket(int num);
    engine::Routine IEStartFlyingGoldenScrew(int num);
    engine::Routine IEStartFlyingGold(int num);
    // Removes every flying token (the scene change calls it).
    void ClearFlyingTokens();
    // A fly routine is running or about to start.
    bool IsFlying() const { return flyRunning > 0; }

    // VIP passes.
    void CheckVip();
    bool IsVipAvaiable(VipType type);
    int VipRemainingDay(VipType type);
    int CountCanClaimVip(VipType type);
    bool IsStillVip();
    void UpdateVipStatus();
    void ClaimVip3();
    void ClaimVip7();
    void ClaimVip30();
    bool IsVip7();
    bool IsVip30();
    bool CanClaimVip();

    // Time away and the live events.
    void StartBreak();
    int TotalTimeBreak() const;
    void ResetBreakTime();
    void CheckTotalTimeBreak();
    // CheckTotalTimeBreak after a delay in real time, on this kept manager so a scene change cannot drop it.
    void CheckTotalTimeBreakAfter(float seconds);
    void FakeDataEventOnce();

    // Ad removal for good: the no-ads flags, and the banner and medium rectangle hidden at once. The
    // pack form also unlocks and wears screw skin 9 (its currencies are granted by its seller).
    void OnpurchaseRemoveAdsSuccess();
    void OnPurchaseRemoveAdsPack();
    // Starts the bracket count event from the current count.
    void StartEventCountBar();

    // Endless treasure window (game-clock days since the epoch).
    void StartEndlessTreasure();
    void FinishEndlessTreasure();
    bool CanFinishEndlessTreasure();
    bool CanResetEndlessTreasure();
    void ResetEndlessTreasure();
    // Days and whole seconds (truncated) from the game clock to the window's end.
    int RemainTimeEndlessTreasure();
    int RemainTimeEndlessTreasureInSeconds();

private:
    // Today's VIP day number (days since 1970) by the clock the VIP passes use.
    int VipToday();
    void ClaimVip(VipType type, int index, int length, const std::vector<RewardUnit>& reward);
    int EndlessToday();
    engine::Routine CheckTotalTimeBreakLater(float seconds);
    // The fly: one routine per chain step, so the 0.1 s wait survives tween kills of a scene change.
    engine::Routine FlyAfterDelay(FlyKind kind, int num);
    engine::Routine FlyTokens(FlyKind kind, int num);
    void LaunchToken(FlyKind kind, engine::Transform* finish);
    void EnsureFlyObjects();
    engine::Ref<engine::GameObject>& PrefabOf(FlyKind kind);
    engine::Ref<engine::Transform>& StartOf(FlyKind kind);
    engine::Ref<engine::Transform>& FinishOf(FlyKind kind);
    void RefreshCounters(FlyKind kind);
    void OpenShopAtVip(VipType type);
    void SetNetworkTime(const engine::DateTime& local);

    bool getTimeInternetSuccess = false;
    bool warnedNoNetworkTime = false;
    int flyRunning = 0;
};
