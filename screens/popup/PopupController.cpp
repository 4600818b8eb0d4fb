/*
 * Plays the opening motion that fits the popup type and, on closing, a hide motion followed by a
 * delayed call that switches the object off. Each close path ends in HidePopup, the one place that
 * also destroys the object when _destroy is set. Without an animator nothing moves, but showing
 * and the delayed hide still work.
 */
#include "screens/popup/PopupController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "screens/common/UIFeedback.h"

namespace BaseGame {

namespace {
constexpr bool GAME_TIME = false;
}

void PopupController::Awake() {
    // An animator assigned beforehand wins; the lookup covers only this object.
    if (!_anim) _anim = GetComponent<engine::UIAnimator>();
    if (_anim) _anim->updateMode = _updateMode;
}

void PopupController::AddDefaultStates(engine::UIAnimator* anim) {
    using engine::UIMotion;
    struct State {
        const std::string& name;
        UIMotion motion;
        float length;
    };
    const State states[] = {
        {SHOW_POPUP, UIMotion::PopIn, 0.3f},
        {HIDE_POPUP, UIMotion::PopOut, 0.1f},
        {SHOW_POPUP_ScaleHeight, UIMotion::ScaleHeightIn, 0.3f},
        {HIDE_POPUP_ScaleHeight, UIMotion::ScaleHeightOut, 0.1f},
        {SHOW_POPUP_BOTTOM, UIMotion::SlideInBottom, 0.35f},
        {HIDE_POPUP_BOTTOM, UIMotion::SlideOutBottom, 0.1f},
        {SHOW_POPUP_LEFT, UIMotion::SlideInLeft, 0.35f},
        {HIDE_POPUP_LEFT, UIMotion::SlideOutLeft, 0.1f},
        {SHOW_POPUP_RIGHT, UIMotion::SlideInRight, 0.35f},
        {HIDE_POPUP_RIGHT, UIMotion::SlideOutRight, 0.1f},
        {HIDE_POPUP_FADE, UIMotion::FadeOut, 0.25f},
    };
    // States already present under a name are kept, so an animator can bring its own version and a
    // second call adds nothing.
    for (const State& s : states)
        if (!anim->HasState(s.name)) anim->AddState(s.name, s.motion, s.length);
}

void PopupController::Play(const std::string& state) {
    if (_anim) _anim->Play(state);
}

void PopupController::ShowPopup() {
    // Activation comes first so that a popup with no animator, or of type NoAnim, still appears.
    gameObject()->SetActive(true);
    if (!_anim) return;
    switch (curPopupType) {
        case PoopupType::PopupCenter:
        case PoopupType::PopupFullScene: Play(SHOW_POPUP); break;
        case PoopupType::PopupScaleHeight: Play(SHOW_POPUP_ScaleHeight); break;
        case PoopupType::PopupBottom: Play(SHOW_POPUP_BOTTOM); break;
        case PoopupType::PopupLeft: Play(SHOW_POPUP_LEFT); break;
        case PoopupType::PopupRight: Play(SHOW_POPUP_RIGHT); break;
        case PoopupType::NoAnim: break;
    }
}

void PopupController::ClosePopup() {
    UIFeedback::Click();
    if (_anim) {
        switch (curPopupType) {
            case PoopupType::PopupFullScene: Play(HIDE_POPUP); break;
            case PoopupType::PopupScaleHeight: Play(HIDE_POPUP_ScaleHeight); break;
            case PoopupType::PopupBottom: Play(HIDE_POPUP_BOTTOM); break;
            case PoopupType::PopupLeft: Play(HIDE_POPUP_LEFT); break;
            case PoopupType::PopupRight: Play(HIDE_POPUP_RIGHT); break;
            case PoopupType::PopupCenter:
            // These two types vanish at once; the delayed HidePopup still runs for them and
            // handles _destroy.
            case PoopupType::NoAnim: gameObject()->SetActive(false); break;
        }
    }
    // Dropping the pending call first means that closing twice in a row leaves one hide scheduled,
    // counted from the latest close.
    engine::Tween::Kill(this);
    engine::Tween::DelayedCall(this, 0.1f, [this] { HidePopup(); }, GAME_TIME);
}

void PopupController::ClosePopupFade() {
    Play(HIDE_POPUP_FADE);
    engine::Tween::Kill(this);
    // The delay equals the length AddDefaultStates gives the fade state; a shorter one would cut
    // the fade off.
    engine::Tween::DelayedCall(this, 0.25f, [this] { HidePopup(); }, GAME_TIME);
}

void PopupController::ClosePopup(int /*hideBlackFilter*/) {
    Play(curPopupType != PoopupType::PopupCenter ? HIDE_POPUP_ScaleHeight : HIDE_POPUP);
    engine::Tween::Kill(this);
    engine::Tween::DelayedCall(this, 0.5f, [this] { HidePopup(); }, GAME_TIME);
}

void PopupController::HidePopup() {
    if (!IsAlive()) return;
    gameObject()->SetActive(false);
    if (_destroy) engine::Destroy(gameObject(), 0.5f);
}

}  // namespace BaseGame
