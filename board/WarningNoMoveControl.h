#pragma once

#include "foundation/SingletonComponent.h"

// Watches the board in play and warns when no free hole can take a screw. Scenes that leave it out
// are fine: callers skip it through Peek.
class WarningNoMoveControl : public SingletonComponent<WarningNoMoveControl> {
public:
    bool isShowWarning = false;

    // Hides the warning and starts the watch again (after an undo, the hammer, a removed screw, the lose popup).
    void ResetCheckHole();
    // Hides the warning and stops the watch (the step is won).
    void WinLevel();
};
