/*
 * Moves a text leftwards in canvas units: Start puts it at the right edge, Update shifts it each
 * frame and sends it back there. Without a RectTransform both leave it alone.
 */
#include "screens/common/MoveText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void MoveText::Start() {
    rectTransform = engine::RectTransform::Of(transform());
    textComponent = gameObject()->GetComponent<engine::Text>();
    CalculateTextWidth();
    if (rectTransform) rectTransform->SetAnchoredPosition({ScreenWidth(), rectTransform->anchoredPosition().y});
}

void MoveText::Update() {
    if (!rectTransform) return;
    engine::Vector2 at = rectTransform->anchoredPosition();
    at.x -= speed * engine::Time::deltaTime;
    // With x as the left edge, a text 300 wide restarts once x reaches -300.
    if (at.x + textWidth <= 0) {
        at.x = ScreenWidth();
        CalculateTextWidth();
    }
    rectTransform->SetAnchoredPosition(at);
}

void MoveText::CalculateTextWidth() { textWidth = textComponent ? textComponent->preferredWidth() : 0; }

// 1080 pixels at a canvas scale of 1.5 make 720 units; a scale of 0 or less must not divide.
float MoveText::ScreenWidth() const {
    const float pixels = static_cast<float>(engine::Renderer::screenWidth());
    engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    return scale > 0 ? pixels / scale : pixels;
}
