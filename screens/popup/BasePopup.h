#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class UIAnimator;
}

namespace ZumoPlugins {

class BasePopup;
// The shown popups, bottom first (back() is the top). Entries of destroyed popups test false.
using PopupStack = std::vector<engine::Ref<BasePopup>>;

// A popup made from a template: plays its show and hide states, stacks with the other shown popups
// and is destroyed once hidden.
class BasePopup : public engine::Component {
public:
    engine::Ref<engine::UIAnimator> animator;
    // Names of the animator states played to show and to hide.
    std::string showAnimationClip;
    std::string hideAnimationClip;

protected:
    bool isShowed = false;

public:
    int mSortOrder = 0;
    engine::Ref<engine::Transform> mTransform;
    bool overlay = false;
    std::shared_ptr<PopupStack> refStacks;
    std::function<void()> hideCompletedCallback;
    std::function<void()> showCompletedCallback;

    void Awake() override;
    virtual void Hide();
    void Hide(std::function<void()> hideCompletedCallback);
    void Reshow();
    void OnCloseClick();
    // -1 changes nothing; any other value becomes the sibling index and mSortOrder.
    void ChangeSortOrder(int newSortOrder);
    bool IsShowed() const { return isShowed; }
    int SortOrder() const { return mSortOrder; }

    // Adds the standard pop-in / pop-out states to an animator and names them as this popup's clips.
    void UseDefaultAnimations(engine::UIAnimator* anim);

protected:
    void Show(std::function<void()> showCompletedCallback, bool overlay, std::function<void()> hideCompletedCallback);

private:
    static void MoveElementToTopStack(PopupStack& stack, int order);
    float ForceHideAllCurrent();
    void AnimateShow();
    void OnShowFinish();
    float GetAnimationClipDuration(const std::string& clip) const;
    void AnimateHide();
    void Destroy();
};

}  // namespace ZumoPlugins
