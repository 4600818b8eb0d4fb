#pragma once

#include <source_location>
#include "battlepass/BattlePassSaveModel.h"
#include "engine/core/Component.h"
#include "foundation/ManagerAccess.h"
#include "foundation/IBattlePassManager.h"

// The battle-pass manager; for now the per-user switch, the level's pending points and the
// end-of-level trigger that the foundation, the board and the screens call.
class BattlePassManager : public engine::Component, public IBattlePassManager {
public:
    static constexpr const char* DATA_BATTLE_PASS_SAVED = "Battle_Pass_Save";
    static inline engine::Ref<BattlePassManager> Instance;
    // The checked accessor: the live instance, or null after a report naming the caller's file.
    static BattlePassManager* Get(std::source_location where = std::source_location::current()) {
        return CheckedInstance<BattlePassManager>(Instance, where);
    }
    // The live instance without a report, where its absence is normal.
    static BattlePassManager* Peek() { return Instance.get(); }

    BattlePassSaveModel battlePassSaveModel;
    // Points of the level in progress not yet banked; memory only, never below 0.
    int numbWoodsClaim = 0;
    // Tiers of the season in use; the season data sets it.
    int seasonTierCount = 0;
    bool isLoaded = false;

    void Awake() override;
    // The remote switch is read, its status is 1 and the save record's level + 1 reaches its levelRequest.
    bool BattlePassConfigEnable() const;
    // While the pass is on and the season runs: numbWoodsClaim = max(0, numbWoodsClaim + numbDrop).
    void AddWoodsDrop(int numbDrop) override;
    // Shows the end-of-level pass panel when points are pending, tiers remain and the season runs.
    void CheckEndgameClaimPoint() override;
    // Hides and destroys the end-of-level pass panel when one exists.
    void CloseEndGamePanel() override;
};
