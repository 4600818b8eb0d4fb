#pragma once

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// A ticker: its text enters from the right edge of the screen, crosses it at `speed` units a second and,
// once wholly gone on the left, starts again from the right, measured afresh (the text may have changed).
class MoveText : public engine::Component {
public:
    float speed = 50;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Text> textComponent;
    float textWidth = 0;

    void Start() override;
    void Update() override;
    void CalculateTextWidth();

    // The screen's width in the units of the ticker's canvas.
    float ScreenWidth() const;
};
