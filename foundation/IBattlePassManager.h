#pragma once

// What the board and the screens ask of the battle pass (BattlePassManager, in a layer above them).
// The manager plugs itself into Seam<IBattlePassManager> while it lives; without it nothing is banked
// and no pass panel opens.
class IBattlePassManager {
public:
    virtual ~IBattlePassManager() = default;
    // A plate through the bar (+1), a plate burnt by the starting bomb (+1), an undo taking fallen plates
    // back (minus their number).
    virtual void AddWoodsDrop(int numbDrop) = 0;
    // Opens the end-of-level pass panel when points are pending, tiers remain and the season runs.
    virtual void CheckEndgameClaimPoint() = 0;
    // A revive hides and destroys the end-of-level pass panel, when it is open.
    virtual void CloseEndGamePanel() = 0;
};
