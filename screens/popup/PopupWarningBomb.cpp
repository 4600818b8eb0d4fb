/*
 * Plays the bomb story step by step on real time and then offers the close button. Start skips the
 * story when the save marks it as seen and goes straight to CloseAction, which closes the popup
 * and hands play back to the board. FadeIn and ScaleTransAnim do the motion and ignore a null
 * target.
 */
#include "screens/popup/PopupWarningBomb.h"

#include "board/IFormGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITween.h"
#include "foundation/DataManager.h"
#include "screens/popup/BasePopup.h"
#include "screens/popup/PopupController.h"

void PopupWarningBomb::Start() {
    DataManager* data = DataManager::Peek();
    DataManager::Data* save = data ? &data->dataSaved : nullptr;
    // With no save data the story plays, and nothing records that it did.
    if (save && !save->canShowTutBomb) {
        CloseAction();
        return;
    }
    // Cleared before the story starts, so one that is cut short still counts as shown.
    if (save) save->canShowTutBomb = false;
    StartCoroutine(IEloadData());
}

void PopupWarningBomb::CloseAction() {
    if (auto* controller = GetComponent<BaseGame::PopupController>())
        controller->ClosePopup();
    else if (auto* popup = GetComponent<ZumoPlugins::BasePopup>())
        popup->OnCloseClick();
    if (IFormGame* form = IFormGame::Current()) {
        form->SetBlockPlay(false);
        form->ResumeGame();
    }
}

void PopupWarningBomb::FadeIn(engine::GameObject* target) {
    if (!target) return;
    auto* group = target->GetComponent<engine::CanvasGroup>();
    if (!group) group = target->AddComponent<engine::CanvasGroup>();
    // Alpha drops to 0 before activation, or the picture could flash at full strength first.
    group->alpha = 0;
    target->SetActive(true);
    engine::UITween::Fade(group, 1, 0.4f).SetUpdate(true);
}

void PopupWarningBomb::ScaleTransAnim(engine::Transform* target) {
    if (!target) return;
    target->SetLocalScale(engine::Vector3::zero());
    engine::Sequence pop = engine::Tween::NewSequence(target);
    // Overshoots to 1.05, dips to 0.95 and settles at 1, taking 0.3 s in all.
    pop.Append(engine::Tween::Scale(target, 1.05f, 0.2f));
    pop.Append(engine::Tween::Scale(target, 0.95f, 0.05f));
    pop.Append(engine::Tween::Scale(target, 1.0f, 0.05f));
    pop.SetUpdate(true);
}

engine::Routine PopupWarningBomb::IEloadData() {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSecondsRealtime(0.5f);
    FadeIn(bombObj.get());
    if (bombObj) ScaleTransAnim(bombObj->transform());
    co_await engine::WaitForSecondsRealtime(1);
    FadeIn(imgArrow.get());
    co_await engine::WaitForSecondsRealtime(0.5f);
    FadeIn(bombExplsion.get());
    if (bombExplsion) ScaleTransAnim(bombExplsion->transform());
    co_await engine::WaitForSecondsRealtime(1);
    FadeIn(disarmBombObj.get());
    if (disarmBombObj) ScaleTransAnim(disarmBombObj->transform());
    co_await engine::WaitForSecondsRealtime(2);
    // Reached about 5 s after the start: 0.5 + 1 + 0.5 + 1 + 2.
    if (btnClose) {
        ScaleTransAnim(btnClose->transform());
        btnClose->SetActive(true);
    }
}
