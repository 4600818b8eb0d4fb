/*
 * Ties a popup's type to the animation state names used to show and hide it. Awake prepares the
 * animator, ShowPopup starts a showing, and one of the close methods ends it through the private
 * HidePopup. The animator needs these states, which AddDefaultStates can supply, before the popup
 * is shown.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UIAnimator.h"

namespace BaseGame {

// Shows and closes one popup object with named animation states picked by its popup type.
class PopupController : public engine::Component {
public:
    static inline const std::string SHOW_POPUP = "ShowPopup";
    static inline const std::string HIDE_POPUP = "HidePopup";
    // The scale-height pair holds the names ending in Center, while the type PopupCenter uses the
    // plain ShowPopup state.
    static inline const std::string SHOW_POPUP_ScaleHeight = "ShowPopupCenter";
    static inline const std::string HIDE_POPUP_ScaleHeight = "HidePopupCenter";
    static inline const std::string SHOW_POPUP_BOTTOM = "ShowPopupBottom";
    static inline const std::string HIDE_POPUP_BOTTOM = "HidePopupBottom";
    static inline const std::string SHOW_POPUP_LEFT = "ShowPopupLeft";
    static inline const std::string HIDE_POPUP_LEFT = "HidePopupLeft";
    static inline const std::string SHOW_POPUP_RIGHT = "ShowPopupRight";
    static inline const std::string HIDE_POPUP_RIGHT = "HidePopupRight";
    static inline const std::string HIDE_POPUP_FADE = "HidePopupFade";

    enum class PoopupType {
        PopupCenter = 0,
        PopupFullScene = 1,
        PopupScaleHeight = 2,
        PopupBottom = 3,
        PopupLeft = 4,
        PopupRight = 5,
        NoAnim = 6
    };

    engine::Ref<engine::UIAnimator> _anim;
    // When set, HidePopup also destroys the object, half a second after switching it off.
    bool _destroy = false;
    PoopupType curPopupType = PoopupType::PopupCenter;
    // Awake copies this to the animator, so changing it later has no effect by itself.
    engine::UIAnimator::UpdateMode _updateMode = engine::UIAnimator::UpdateMode::UnscaledTime;

    void Awake() override;
    void ShowPopup();
    void ClosePopup();
    void ClosePopup(int hideBlackFilter);
    void ClosePopupFade();

    // Adds the eleven states (moves, scales and fades) to an animator.
    static void AddDefaultStates(engine::UIAnimator* anim);

private:
    void HidePopup();
    void Play(const std::string& state);
};

}  // namespace BaseGame
