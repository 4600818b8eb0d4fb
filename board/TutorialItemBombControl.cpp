/*
 * Introduces the bomb with a warning popup, then guides one screw move with an arrow and a ring.
 * Start uses up the save's flag and runs IEStart, which holds play, opens the warning and later
 * places the guides at holePutUp. Update waits for a lifted screw, moves the guides to a free hole
 * and calls End after the first change on the board. The coroutine and Update share the two guide
 * objects.
 */
#include "board/TutorialItemBombControl.h"

#include "board/Flinker.h"
#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/IBombWarningPopup.h"
#include "board/IFormGame.h"
#include "board/Level.h"
#include "board/Screw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "foundation/DataManager.h"
#include "foundation/Seam.h"

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

void TutorialItemBombControl::Start() {
    DataManager::Data* save = DataManager::Record();
    // Without a save record the tutorial is treated as not due.
    if (save && save->canShowTutBombArrow) {
        // Cleared before the coroutine runs, so a later Start with this record takes the
        // switched-off path.
        save->canShowTutBombArrow = false;
        StartCoroutine(IEStart());
        return;
    }
    canShowTut = false;
    Show(arrowObj.get(), false);
    Show(holeStroke.get(), false);
    SetEnabled(false);
}

engine::Routine TutorialItemBombControl::IEStart() {
    co_await engine::WaitForEndOfFrame();
    // Leaves before play is blocked or the clock paused, so nothing has to be undone.
    if (engine::PlayerPrefs::GetInt(PREF_TUT_ITEM_BOMB, 0) == 1) co_return;
    // The start-booster panel may hold the board first; its closing resumes the countdown, so the
    // tutorial stops play once it has gone.
    co_await engine::WaitWhile(&IFormGame::BlockPlay);
    IFormGame* form = IFormGame::Current();
    if (form) {
        form->SetBlockPlay(true);
        form->PauseGame();
    }
    co_await engine::WaitForSeconds(POPUP_DELAY);
    IBombWarningPopup* popup = Seam<IBombWarningPopup>::Get();
    // False both when no popup is registered and when it does not open. After a warning that did
    // open, this routine neither unblocks play nor resumes the clock.
    bool shown = popup && popup->ShowBombWarning();
    // The countdown may have started while the board was being readied: it waits for the warning too.
    if (shown && (form = IFormGame::Current())) form->PauseGame();
    if (!shown) {
        // Mended: a warning that cannot open must not leave the board blocked and the clock paused.
        engine::Log::Warning("Bomb tutorial: the bomb warning could not be opened; play goes on");
        // The form is asked for again, because the pointer taken before the wait may no longer be
        // current.
        if ((form = IFormGame::Current())) {
            form->SetBlockPlay(false);
            form->ResumeGame();
        }
    }
    // Reached whether or not the warning opened, so the guides appear in both cases.
    co_await engine::WaitForSeconds(ARROW_DELAY);
    if (!holePutUp) co_return;
    engine::Vector3 at = holePutUp->transform()->position();
    if (arrowObj) {
        arrowObj->transform()->SetPosition(at + engine::Vector3(0, 1, 0));
        arrowObj->SetActive(true);
        // Bob comes after the placing because it takes the current height as its starting point.
        Bob();
    }
    if (holeStroke) {
        holeStroke->transform()->SetPosition(at);
        holeStroke->SetActive(true);
    }
    if (Hole* hole = holePutUp->GetComponent<Hole>(); hole && hole->screw) {
        if (hole->screw->flinker) hole->screw->flinker->isTut = true;
        hole->screw->FlashingScrew();
    }
}

void TutorialItemBombControl::Bob() {
    if (!arrowObj) return;
    engine::Transform* t = arrowObj->transform();
    engine::Tween::LocalMoveY(t, t->localPosition().y - 0.2f, 0.5f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

Hole* TutorialItemBombControl::FindHoleHasNotScrew() const {
    // The level on this object comes first, the shared instance second.
    Level* level = GetComponent<Level>();
    if (!level) level = Level::Instance.get();
    if (!level) return nullptr;
    for (auto& hole : level->holes)
        if (hole && !hole->hasScrew) return hole.get();
    return nullptr;
}

// The guides are hidden, not destroyed, and both the flag and the disabling keep Update from
// acting again.
void TutorialItemBombControl::End() {
    Show(arrowObj.get(), false);
    Show(holeStroke.get(), false);
    canShowTut = false;
    SetEnabled(false);
}

void TutorialItemBombControl::Update() {
    if (!canShowTut) return;
    GamePlay* play = GamePlay::Peek();
    if (!play) return;
    if (play->isFirstChange) {
        End();
        return;
    }
    if (!isPullUp || !play->currentScrew) return;
    // Cleared before the search, so the guides move only for the first lift. If no hole is free
    // they stay where they were.
    isPullUp = false;
    play->currentScrew->StopFlashingScrew();
    Hole* free = FindHoleHasNotScrew();
    if (!free) return;
    engine::Vector3 at = free->transform()->position();
    if (arrowObj) {
        engine::Transform* t = arrowObj->transform();
        // The endless bobbing has to stop first, or two tweens would set the arrow's height at
        // once.
        engine::Tween::Kill(t);
        // The callback runs 0.4 seconds later and tests this reference, so it does nothing if the
        // component has gone by then. Bobbing restarts from the new height.
        engine::Ref<TutorialItemBombControl> self(this);
        engine::Tween::Move(t, at + engine::Vector3(0, 1, 0), 0.4f).OnComplete([self] {
            if (self) self->Bob();
        });
    }
    // The ring jumps to the hole at once while the arrow is still gliding there.
    if (holeStroke) holeStroke->transform()->SetPosition(at);
}
