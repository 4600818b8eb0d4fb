/*
 * Shows the finished board's picture in a frame that pulses and turns, with the challenge's name
 * below. Create builds the hidden popup; Init must then supply the picture, start the animation
 * and bind the continue button, which has no action before that.
 */
#include "challenge/PopupChallengeSS.h"

#include "challenge/ChallengeLevel.h"
#include "challenge/ChallengeLevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"

using engine::UIStyle;

void PopupChallengeSS::Init(std::shared_ptr<engine::Sprite> picture, std::function<void()> then) {
    followUp = std::move(then);
    engine::Transform* frame = transImgSSContainer ? transImgSSContainer.get() : transform();
    // Init can run again, and tweens left from the last run would fight over the same scale and
    // rotation.
    engine::Tween::Kill(frame);
    frame->SetLocalScale({1.5f, 1.5f, 1.5f});
    frame->SetLocalEulerAngles({1, 1, 1});
    if (imgSS) {
        imgSS->SetSprite(std::move(picture));
        imgSS->preserveAspect = true;
    }
    std::string name;
    if (ChallengeLevelManager* manager = ChallengeLevelManager::Peek(); manager && manager->currentLevel)
        name = manager->currentLevel->challengeName;
    // Names shorter than three bytes count as missing. This also covers the empty name left when
    // there is no manager or level.
    if (txtLeveName) LocalizeStringFormatter::Attach(txtLeveName.get(), name.size() < 3 ? "challenge_name_unknown" : name);

    // The frame goes from 1.5 to this target in the first 30% of dur and settles at 1 in the
    // remaining 70%. The turn runs alongside for the whole of dur.
    const float target = transform()->localScale().x * scale;
    auto pulse = engine::Tween::NewSequence(frame);
    pulse.Append(engine::Tween::Scale(frame, target, 0.3f * dur));
    pulse.Append(engine::Tween::Scale(frame, 1.0f, 0.7f * dur));
    engine::Tween::LocalRotateZ(frame, rot, dur);

    if (!btContinue) return;
    // Without this, each further Init would add a listener and one tap would run them all.
    btContinue->onClick.RemoveAllListeners();
    engine::Ref<PopupChallengeSS> self(this);
    btContinue->onClick.AddListener([self] {
        if (!self) return;
        // The delayed call tests the popup again, since it may be destroyed during the wait.
        // prevGO is cleared after use so that it is shown once.
        engine::Tween::DelayedCall(self.get(), HIDE_DELAY, [self] {
            if (!self) return;
            self->gameObject()->SetActive(false);
            if (self->prevGO) self->prevGO->SetActive(true);
            self->prevGO.reset();
        });
    });
}

PopupChallengeSS* PopupChallengeSS::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupChallengeSS", {900, 1320}, "challenge_picture_title");
    frame.root->SetActive(false);  // hidden before its component, which then wakes when first shown
    auto* popup = frame.root->AddComponent<PopupChallengeSS>();
    engine::Transform* panel = frame.panel->transform();
    engine::Image* border = engine::UIFactory::CreateImage(panel, "Frame", {0, 60}, {760, 900}, engine::Color(0.26f, 0.2f, 0.16f, 1), 24);
    border->raycastTarget = false;
    popup->transImgSSContainer = border->transform();
    engine::Image* picture = engine::UIFactory::CreateImage(border->transform(), "Picture", {0, 0}, {720, 860});
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    popup->imgSS = picture;
    popup->txtLeveName = GameUI::Label(panel, "Name", "challenge_name_unknown", 52, {0, -450}, {760, 80},
                                       UIStyle::TEXT_DARK);
    popup->btContinue = GameUI::Button(panel, "Continue", "continue", {0, -580}, {520, 140}, UIStyle::PRIMARY, "check");
    return popup;
}
