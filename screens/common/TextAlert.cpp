/*
 * Shows short messages on a canvas of its own. Awake builds the canvas, a container near the
 * bottom and the toast prefab; PushAlert then instantiates one toast per call, hands its term to
 * the formatter, and starts a rise and a fade that end together with the toast's life.
 */
#include "screens/common/TextAlert.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"

using engine::UIFactory;

namespace {

// One toast: a dark pill with a white line of text.
engine::Prefab ToastTemplate() {
    return engine::Prefab{"AlertMessage", [](engine::GameObject& root) {
                              engine::RectTransform* rect = engine::EnsureRectTransform(&root);
                              rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, 128});
                              auto* pill = root.AddComponent<engine::Image>();
                              pill->color = engine::Color(0.12f, 0.14f, 0.24f, 0.92f);
                              // Half the height of 128, so the ends are full half circles.
                              pill->cornerRadius = 64;
                              pill->shadowColor = engine::UIStyle::PANEL_SHADOW;
                              // Pill, text and group all let touches through, so a toast does not
                              // block the buttons under it.
                              pill->raycastTarget = false;
                              root.AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
                              engine::Text* text = UIFactory::CreateText(root.transform(), "Text", "", 46, {0, 0},
                                                                         {860, 110}, engine::UIStyle::TEXT_LIGHT,
                                                                         engine::TextAnchor::MiddleCenter, true);
                              text->bestFit = true;
                              text->raycastTarget = false;
                              // PushAlert writes through this formatter, which needs to know its
                              // text.
                              root.AddComponent<LocalizeStringFormatter>()->localizedTmp = text;
                          }};
}

}  // namespace

void TextAlert::Awake() {
    auto* canvas = gameObject()->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 1100;  // above popups, the input blocker and the fade cover
    // Low on the screen, above the banner ad: clear of the popups' title ribbons, which sit high.
    engine::RectTransform* container = UIFactory::CreateRect(transform(), "Alerts", {0, 0}, {1000, 300});
    // A toast 128 high, centred in the container, starts 116 - 64 = 52 units above the banner's
    // space.
    container->Place({0.5f, 0}, {0.5f, 0.5f}, {0, GameUI::BANNER_SPACE + 116}, {1000, 300});
    transContainer = container->transform();
    txtMessAlert = ToastTemplate();
}

void TextAlert::PushAlert(const std::string& alertTerm) {
    // No container exists until Awake has run; an alert pushed earlier is dropped.
    if (!transContainer) return;
    engine::GameObject* message = engine::Instantiate(txtMessAlert, transContainer.get());
    message->SetActive(true);
    if (auto* formatter = message->GetComponent<LocalizeStringFormatter>()) formatter->SetAllParam("", alertTerm);
    // Rises a little and fades out in its last third.
    engine::Tween::LocalMoveY(message->transform(), RISE, LIFETIME);
    // With a life of 1.5 s the fade waits 1 s and takes 0.5 s, reaching zero alpha as the Destroy
    // below falls due.
    if (auto* group = message->GetComponent<engine::CanvasGroup>())
        engine::Tween::To(group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.0f,
                          LIFETIME / 3)
            .SetDelay(LIFETIME * 2 / 3);
    engine::Destroy(message, LIFETIME);
}
