#pragma once

#include <memory>
#include <source_location>
#include <string>
#include <vector>

#include "battlepass/BattlePassSaveModel.h"
#include "battlepass/BattlePassSeasonModel.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "foundation/IBattlePassManager.h"
#include "foundation/ManagerAccess.h"
#include "foundation/PrefKeys.h"

namespace engine {
class Routine;
}
namespace platform {
struct Transaction;
}

// The keeper of the battle pass: loads and saves the pass state, chooses the season in use (the shipped
// one or a remote season), runs the season clock on the game clock, collects the points of the level in
// progress, levels the pass up, answers the claim and badge questions of the screens and resets the
// state for each new season. Kept across scene changes.
class BattlePassManager : public engine::Component, public IBattlePassManager {
public:
    static constexpr const char* DATA_BATTLE_PASS_SAVED = PrefKeys::BATTLE_PASS_SAVE;
    // Stored state texts that could not be read, kept here before a save replaces them.
    static constexpr const char* DATA_BATTLE_PASS_UNREADABLE = "Battle_Pass_Save_Unreadable";
    static constexpr const char* SHOW_PASS_BUY = PrefKeys::SHOW_PASS_BUY;
    static constexpr const char* SHOW_CLAIM_BATTLE_PASS = PrefKeys::SHOW_CLAIM_BATTLE_PASS;
    static constexpr const char* dateTimeFormat = "MM/dd/yyyy HH:mm:ss";
    static constexpr const char* REMOTE_SEASON_KEY = "battle_pass_prize_data";
    static constexpr const char* SHIPPED_SEASON_FILE = "data/battle_pass_season_default.json";
    static constexpr const char* MASTER_PASS_PRODUCT = "master_pass";
    // A tier of id 1 or more whose requirement is 0 asks this many points once the pass reaches it.
    static constexpr int RAISED_REQUEST_VALUE = 500;
    static constexpr float START_CHECK_DELAY = 2;

    static inline engine::Ref<BattlePassManager> Instance;
    // The checked accessor: the live instance, or null after a report naming the caller's file.
    static BattlePassManager* Get(std::source_location where = std::source_location::current()) {
        return CheckedInstance<BattlePassManager>(Instance, where);
    }
    // The live instance without a report, where its absence is normal.
    static BattlePassManager* Peek() { return Instance.get(); }

    // The shipped season, and the season in use (the shipped one, or a remote season wrapped anew).
    std::shared_ptr<BattlePassAssetData> defaultBattlePassAssetData;
    std::shared_ptr<BattlePassAssetData> battlePassAssetData;
    BattlePassPrize excellPrizeAssetData;
    // The state, and a second reference to the same record that restores it if the first is lost.
    std::shared_ptr<BattlePassSaveModel> battlePassSaveModel;
    std::shared_ptr<BattlePassSaveModel> dataBackup;
    // Start of season 0, parsed from the season in use by the start-up check.
    engine::DateTime battlePassStartDate;
    // Points of the level in progress not yet banked; memory only, never below 0.
    int numbWoodsClaim = 0;
    bool isLoaded = false;
    // The start-up season check has run, once remote configuration settled: the status is current.
    bool isSeasonChecked = false;

    // The season number, the day of its cycle and the in-season status (0 running, 1 break) at one instant.
    struct SeasonClock {
        int season = 0;
        int day = 0;
        int status = 0;
        int cycle = 1;
    };

    void Awake() override;
    void Start() override;

    BattlePassSeasonModel& Season() const { return battlePassAssetData->battlePassSeasonModel; }
    // The state record (the backup when the record itself was lost, else a new one).
    BattlePassSaveModel& State();
    // The state as the checks read it.
    const BattlePassSaveModel& Current() const;
    // The first tier with that id, or null.
    BattlePassModel* FindTier(int id) const;
    int TierCount() const { return static_cast<int>(Season().listBattlePassModel.size()); }

    // The remote switch is read, its status is 1 and the save record's level + 1 reaches its levelRequest.
    bool BattlePassConfigEnable() const;
    // While the pass is on and the season runs: numbWoodsClaim = max(0, numbWoodsClaim + numbDrop).
    void AddWoodsDrop(int numbDrop) override;
    // Shows the end-of-level pass panel when points are pending, tiers remain and the season runs.
    void CheckEndgameClaimPoint() override;
    // Hides and destroys the end-of-level pass panel when one exists.
    void CloseEndGamePanel() override;
    // Adds points to the tier, the season and the total, and takes them off the pending points.
    void BankWoods(int points);

    // Season clock (BattlePassManagerSeason.cpp).
    SeasonClock ComputeSeasonClock() const;
    void CheckBattlePassData();
    void CheckBattlePassSeason();
    void StartNewSeason();
    // Seconds until the next season begins.
    double GetTimeRemain() const;
    // The level-up loop; whether passID moved.
    bool CheckBattlePassPoint();
    void ResetBattlePass(int season);
    // The old season still owes the player something: tier rewards on either track, or the master
    // owner's bank.
    bool HasUnclaimedRewards() const;
    // "show_laim_battle_pass": the ended season's rewards were paid out.
    static bool ClaimShown();
    static void SetClaimShown(bool shown);

    // State persistence and the authoring import (BattlePassManagerData.cpp).
    void GetData();
    void SaveData();
    void AddTestPoint();
    void CopyFromExcel();
    // "MM/dd/yyyy HH:mm:ss" exactly; false when the text has another form or names no real date.
    static bool ParseStartDate(const std::string& text, engine::DateTime& out);
    static std::string FormatStartDate(const engine::DateTime& date);
    // A season the game can play: a cycle of a day or more, tier ids 0..n-1 in order, nothing negative.
    static bool ValidSeason(const BattlePassSeasonModel& season, std::string& why);
    // A season from its JSON text; false (with why) when it does not parse, has no tier or is not valid.
    static bool ReadSeason(const std::string& text, BattlePassSeasonModel& out, std::string& why);

    // Claims and badges.
    bool CheckCanClaimFreePassID(int id) const;
    bool CheckCanClaimVipPassID(int id) const;
    bool CheckHasClaimFreePassID(int id) const;
    bool CheckHasClaimVipPassID(int id) const;
    int CheckNotifiCanClaimItem() const;
    int CheckNotifiCanClaimWithoutBank() const;
    int CheckNotifiCanClaimFree() const;
    int CheckNotifiCanClaimVip() const;
    // Golden screws in the bank: min(maxValue, seasonPoint / requestVaue), 0 when requestVaue is 0.
    int BankAmount() const;
    // The bank pays now: master track owned, not claimed, holds a screw, and full, every tier done, or
    // (during the break days) not empty.
    bool BankClaimable() const;
    // Records a claim once; false when the id was already on the list.
    static bool RecordClaim(std::vector<int>& claimed, int id);

    // The master pass (BattlePassManagerData.cpp). The store's season of the state in play.
    std::string SeasonKey() const;
    // Grants a paid master pass to the state and saves it, then confirms the transaction; held until
    // the start-up season check has run.
    static void DeliverMasterPass(const platform::Transaction& transaction);
    // The master track for this season: saved at once; false when it was owned already.
    bool GrantMasterPass();

private:
    engine::Routine StartupRoutine();
    engine::Routine RemoteSeasonRoutine();
    void DecideSeason(const SeasonClock& clock);
    void LoadShippedSeason();
    void KeepUnreadableText(const std::string& text);
    void TakeMasterPassDeliveries();
    void ApplyMasterPass(const platform::Transaction& transaction);

    bool startDateParsed_ = false;
    bool remoteSeasonSettled_ = false;
};
