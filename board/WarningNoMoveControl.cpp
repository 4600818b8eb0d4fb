/*
 * Runs one polling coroutine that collects the level's free holes, tests whether a screw can go
 * into one, and shows or hides the warning accordingly. Enabling the component or calling
 * ResetCheckHole restarts the coroutine from its first wait, and WinLevel ends it. The
 * isShowWarning flag keeps later cycles from replaying the banner while the board stays stuck.
 */
#include "board/WarningNoMoveControl.h"

#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/IFormGame.h"
#include "board/Level.h"
#include "board/LevelManager.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "foundation/SoundManager.h"

void WarningNoMoveControl::Start() {
    if (warningText) warningText->gameObject()->SetActive(false);
    if (notifiObj) notifiObj->SetActive(false);
}

// Stops earlier coroutines first, so enabling again never leaves two watches running.
void WarningNoMoveControl::OnEnable() {
    StopAllCoroutines();
    StartCoroutine(IECheckHole());
}

void WarningNoMoveControl::HideWarning() {
    isShowWarning = false;
    if (warningText) warningText->gameObject()->SetActive(false);
    if (notifiObj) notifiObj->SetActive(false);
}

// An inactive object only gets the hiding and stopping; OnEnable starts its watch later.
void WarningNoMoveControl::ResetCheckHole() {
    HideWarning();
    StopAllCoroutines();
    if (gameObject()->activeInHierarchy()) StartCoroutine(IECheckHole());
}

void WarningNoMoveControl::WinLevel() {
    HideWarning();
    StopAllCoroutines();
}

std::vector<Hole*> WarningNoMoveControl::FreeHoles(const Level& level) {
    std::vector<Hole*> free;
    for (const auto& hole : level.holes)
        if (hole && !hole->hasScrew && !hole->hasAdsHole && !hole->hasLock) free.push_back(hole.get());
    return free;
}

// An empty list gives false, so a board with no free hole counts as stuck.
bool WarningNoMoveControl::CheckHoleAvaiable(const std::vector<Hole*>& holes) const {
    for (Hole* hole : holes)
        if (hole && Level::CanMoveInto(hole->transform()->position())) return true;
    return false;
}

// The first test comes at least 5 seconds after a start, so restarting on each board change also
// postpones the warning.
engine::Routine WarningNoMoveControl::IECheckHole() {
    co_await engine::WaitForEndOfFrame();
    if (GamePlay* play = GamePlay::Peek()) {
        ironLayerMask = play->ironLayerMask;
        ironHoleLayerMask = play->ironHoleLayerMask;
    }
    co_await engine::WaitForSeconds(FIRST_WAIT);
    engine::Ref<Level> level;
    // Waits frame by frame until a level is set, then keeps watching that same level until its
    // reference goes empty.
    while (!level) {
        if (LevelManager* manager = LevelManager::Peek()) level = manager->currentLevel;
        if (!level) co_await engine::WaitForEndOfFrame();
    }
    while (level) {
        // Blocked play skips the test and leaves the warning as it is, then looks again after 2
        // seconds instead of 5.
        if (IFormGame::BlockPlay()) {
            co_await engine::WaitForSeconds(BLOCKED_WAIT);
            continue;
        }
        std::vector<Hole*> free = FreeHoles(*level);
        bool usable = CheckHoleAvaiable(free);
        // One failed test is not enough, as a moving plate may cover a hole for a moment. With 5
        // repeats 0.1 seconds apart, the warning needs six failures over about half a second.
        for (int repeat = 0; !usable && repeat < RETESTS; ++repeat) {
            co_await engine::WaitForSeconds(RETEST_WAIT);
            // The level may have been destroyed during the wait, so it is checked before the holes
            // are touched again.
            if (!level) co_return;
            usable = CheckHoleAvaiable(free);
        }
        if (usable) HideWarning();
        else ShowWarning();
        co_await engine::WaitForSeconds(CYCLE_WAIT);
    }
}

void WarningNoMoveControl::ShowWarning() {
    if (isShowWarning) return;
    isShowWarning = true;
    AnimateBanner();
    if (notifiObj) {
        // Old tweens are killed and alpha set to 0 before activation, so the notification fades in
        // from nothing.
        engine::Tween::Kill(notifiObj.get());
        engine::Tween::Kill(notifiObj->transform());
        if (notifiGroup) {
            engine::Tween::Kill(notifiGroup.get());
            notifiGroup->SetAlpha(0);
        }
        notifiObj->SetActive(true);
        if (notifiGroup) engine::UITween::Fade(notifiGroup.get(), 1, 0.3f).SetDelay(0.3f);
    }
}

void WarningNoMoveControl::ShowWarningTextAction() {
    if (SoundManager::Peek()) SoundManager::Play(SOUND_TYPE::UI_CLICK);
    AnimateBanner();
}

// Can be called while the banner is already showing: it stops the running tweens and starts over
// from the right edge, keeping the banner's height.
void WarningNoMoveControl::AnimateBanner() {
    if (!warningText) return;
    engine::RectTransform* banner = warningText.get();
    engine::Tween::Kill(banner->transform());
    if (warningTextGroup) {
        engine::Tween::Kill(warningTextGroup.get());
        warningTextGroup->SetAlpha(0);
    }
    banner->SetAnchoredPosition(engine::Vector2(BANNER_START_X, banner->anchoredPosition().y));
    banner->gameObject()->SetActive(true);
    // The callbacks hold these references rather than the component, and test them because the
    // objects may be gone when a tween ends.
    engine::Ref<engine::CanvasGroup> group = warningTextGroup;
    engine::Ref<engine::RectTransform> text = warningText;
    if (group) engine::UITween::Fade(group.get(), 1, 0.3f);
    engine::UITween::AnchorPosX(banner, 0, 0.5f).OnComplete([group, text] {
        if (!group) {
            if (text) text->gameObject()->SetActive(false);
            return;
        }
        // 1 -> 0.8 -> 1 -> 0.8 -> 1 -> 0.8, then the banner leaves.
        engine::UITween::Fade(group.get(), 0.8f, 0.4f)
            .SetDelay(0.2f)
            .SetLoops(5, engine::LoopType::Yoyo)
            .OnComplete([text] {
                if (text) text->gameObject()->SetActive(false);
            });
    });
}
