#pragma once

#include <vector>

#include "foundation/SingletonComponent.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Routine;
}  // namespace engine

class Hole;
class Level;

// Watches the board in play and warns when no free hole can take a screw: a banner slides in and a
// notification stays until a usable hole exists again. Scenes that leave it out are fine: callers skip
// it through Peek.
class WarningNoMoveControl : public SingletonComponent<WarningNoMoveControl> {
public:
    static constexpr float FIRST_WAIT = 5.0f;     // after the watch starts
    static constexpr float CYCLE_WAIT = 5.0f;     // between two cycles
    static constexpr float BLOCKED_WAIT = 2.0f;   // while a popup blocks the board
    static constexpr float RETEST_WAIT = 0.1f;    // between the repeats of a failed test
    static constexpr int RETESTS = 5;             // repeats after the first failed test
    // The banner starts off-screen to the right and slides to the centre line (canvas units).
    static constexpr float BANNER_START_X = 1400.0f;

    engine::Ref<engine::RectTransform> warningText;
    engine::Ref<engine::CanvasGroup> warningTextGroup;
    engine::Ref<engine::GameObject> notifiObj;
    engine::Ref<engine::CanvasGroup> notifiGroup;
    int ironLayerMask = 0;
    int ironHoleLayerMask = 0;
    bool isShowWarning = false;

    void Start() override;
    void OnEnable() override;

    // Hides the warning and starts the watch again (after an undo, the hammer, a removed screw, the lose popup).
    void ResetCheckHole();
    // Hides the warning and stops the watch (the step is won).
    void WinLevel();
    // Whether any hole of the list can take a screw.
    bool CheckHoleAvaiable(const std::vector<Hole*>& holes) const;
    // The click sound and the banner animation again, without the guard of a shown warning.
    void ShowWarningTextAction();
    void ShowWarning();
    engine::Routine IECheckHole();

    // The holes a cycle tests: no screw and no extra-hole badge, and not under a lock (a locked hole
    // cannot take a screw until its key is found).
    static std::vector<Hole*> FreeHoles(const Level& level);

private:
    void HideWarning();
    void AnimateBanner();
};
