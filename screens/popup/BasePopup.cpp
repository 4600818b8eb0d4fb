/*
 * Takes a popup from showing to destruction and keeps the shown popups in one shared stack. Show
 * adds the popup, first hiding the others unless it is an overlay, and then plays the show clip.
 * Hide plays the hide clip, and Destroy then removes the entry and the object and reports back
 * through the callback. Delayed calls of the clip's length link these steps, and mSortOrder ties
 * the stack to the sibling order.
 */
#include "screens/popup/BasePopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIAnimator.h"
#include "screens/popup/InGamePopupController.h"
#include "screens/popup/PopupManager.h"

namespace ZumoPlugins {

namespace {
constexpr bool GAME_TIME = false;  // delayed calls of popups count game time
}

void BasePopup::Awake() {
    isShowed = false;
    if (!animator) animator = GetComponent<engine::UIAnimator>();
    mTransform = transform();
    mSortOrder = transform()->GetSiblingIndex();
    // Popups under the same root share its stack, with PopupManager preferred over the in-game
    // root. With neither, the popup gets a stack of its own, so refStacks is set in every case.
    if (PopupManager::Instance())
        refStacks = PopupManager::Instance()->popupStacks;
    else if (InGamePopupController* root = InGamePopupController::Instance())
        refStacks = root->popupStacks;
    else
        refStacks = std::make_shared<PopupStack>();
}

void BasePopup::UseDefaultAnimations(engine::UIAnimator* anim) {
    if (!anim) return;
    // A state the animator already has under this name is kept, so a popup can bring its own
    // motion and still use the standard names.
    if (!anim->HasState("PopupShow")) anim->AddState("PopupShow", engine::UIMotion::PopIn, 0.3f);
    if (!anim->HasState("PopupHide")) anim->AddState("PopupHide", engine::UIMotion::PopOut, 0.2f);
    animator = anim;
    showAnimationClip = "PopupShow";
    hideAnimationClip = "PopupHide";
}

void BasePopup::Show(std::function<void()> showCallback, bool overlayOn, std::function<void()> hideCallback) {
    if (!refStacks) refStacks = std::make_shared<PopupStack>();
    PopupStack& stack = *refStacks;
    // A popup already on show keeps its first callbacks and overlay setting; the new arguments are
    // dropped. It replays its show clip and moves to the top if another popup is there.
    if (isShowed) {
        Reshow();
        if (stack.size() >= 2 && (!stack.back() || stack.back()->mSortOrder != mSortOrder))
            MoveElementToTopStack(stack, mSortOrder);
        return;
    }
    showCompletedCallback = std::move(showCallback);
    hideCompletedCallback = std::move(hideCallback);
    overlay = overlayOn;
    isShowed = true;
    float wait = 0;
    // Runs before this popup is added, because it empties the whole stack and would otherwise hide
    // this popup too.
    if (!overlay && !stack.empty()) wait += ForceHideAllCurrent();
    if (std::find(stack.begin(), stack.end(), this) == stack.end()) stack.push_back(this);
    if (!stack.empty() && stack.back()) ChangeSortOrder(stack.back()->mSortOrder + 1);
    if (wait <= 0)
        AnimateShow();
    else
        engine::Tween::DelayedCall(this, wait, [this] { AnimateShow(); }, GAME_TIME);
}

// Once the clip ends, OnShowFinish runs, so the stored show callback is called again on a reshow.
void BasePopup::Reshow() {
    if (animator && !showAnimationClip.empty()) {
        animator->Play(showAnimationClip);
        engine::Tween::DelayedCall(this, GetAnimationClipDuration(showAnimationClip), [this] { OnShowFinish(); },
                                   GAME_TIME);
    }
    if (PopupManager* root = PopupManager::Instance()) root->ChangeTransparentOrder(mTransform, true);
}

void BasePopup::AnimateShow() {
    if (animator && !showAnimationClip.empty()) {
        engine::Tween::DelayedCall(this, GetAnimationClipDuration(showAnimationClip), [this] { OnShowFinish(); },
                                   GAME_TIME);
        // Without an animator or a clip name there is nothing to wait for, and the branch below
        // calls back at once.
        animator->Play(showAnimationClip);
    } else if (showCompletedCallback) {
        showCompletedCallback();
    }
    if (PopupManager* root = PopupManager::Instance()) root->ChangeTransparentOrder(mTransform, true);
}

void BasePopup::OnShowFinish() {
    if (showCompletedCallback) showCompletedCallback();
}

float BasePopup::GetAnimationClipDuration(const std::string& clip) const {
    if (!animator || clip.empty()) return 0;
    return animator->GetClipLength(clip);
}

float BasePopup::ForceHideAllCurrent() {
    float wait = 0;
    PopupStack& stack = *refStacks;
    while (!stack.empty()) {
        // The copy is taken before pop_back removes the entry. Popping before Hide matters too:
        // without a hide clip, Hide reaches Destroy at once, and that erases from this same stack.
        engine::Ref<BasePopup> popup = stack.back();
        stack.pop_back();
        if (!popup) continue;
        popup->Hide();
        // The lengths add up: two popups with the default 0.2 s hide give a wait of 0.4 s.
        wait += popup->GetAnimationClipDuration(hideAnimationClip);
    }
    return wait;
}

void BasePopup::Hide() {
    if (!isShowed) return;
    // Cleared before the animation starts, so a second Hide during it returns early and Destroy is
    // not scheduled twice.
    isShowed = false;
    AnimateHide();
}

void BasePopup::Hide(std::function<void()> hideCallback) {
    // The callback is replaced even when the popup is already hiding, and Destroy then runs the
    // new one.
    hideCompletedCallback = std::move(hideCallback);
    Hide();
}

void BasePopup::OnCloseClick() { Hide(); }

void BasePopup::AnimateHide() {
    if (PopupManager* root = PopupManager::Instance()) root->ChangeTransparentOrder(mTransform, false);
    if (animator && !hideAnimationClip.empty()) {
        animator->Play(hideAnimationClip);
        engine::Tween::DelayedCall(this, GetAnimationClipDuration(hideAnimationClip), [this] { Destroy(); },
                                   GAME_TIME);
    } else {
        Destroy();
    }
}

void BasePopup::Destroy() {
    // The popup's own entry goes, wherever it sits: a lower popup closing must not drop the top one.
    if (refStacks) std::erase_if(*refStacks, [this](const engine::Ref<BasePopup>& p) { return p.get() == this; });
    if (gameObject()->activeSelf()) engine::Destroy(gameObject());
    if (hideCompletedCallback) {
        // Runs a copy, so the callback may replace hideCompletedCallback while it is running. The
        // stack entry is already gone by then.
        auto callback = hideCompletedCallback;
        callback();
    }
    if (PopupManager* root = PopupManager::Instance()) root->ResetOrder();
}

void BasePopup::ChangeSortOrder(int newSortOrder) {
    if (newSortOrder == -1) return;
    transform()->SetSiblingIndex(newSortOrder);
    mSortOrder = newSortOrder;
}

void BasePopup::MoveElementToTopStack(PopupStack& stack, int order) {
    // Bottom first; the match set aside is the last one popped, that is the lowest in the stack.
    PopupStack others;
    engine::Ref<BasePopup> chosen;
    for (auto& popup : stack) {
        if (!chosen && popup && popup->mSortOrder == order)
            chosen = popup;
        else if (popup)
            others.push_back(popup);
    }
    stack.clear();
    // Numbering starts from the lowest remaining popup. With orders 3, 4, 5 and 4 chosen, the
    // others become 3 and 4 and the chosen one gets 5. Entries of destroyed popups were left out
    // above and do not return.
    int next = others.empty() ? (chosen ? chosen->mSortOrder : 0) : others.front()->mSortOrder;
    for (auto& popup : others) {
        popup->ChangeSortOrder(next++);
        stack.push_back(popup);
    }
    if (chosen) {
        chosen->ChangeSortOrder(next);
        stack.push_back(chosen);
    }
}

}  // namespace ZumoPlugins
