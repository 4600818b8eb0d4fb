#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;
struct UINodeState;

// Base of controls the player presses: interactable, with a pressed look (slightly smaller and
// darker while held) and a grey look when it cannot be used.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    float pressedScale = 0.94f;
    Color pressedTint{0.82f, 0.82f, 0.82f, 1};

    void SetInteractable(bool value) { interactable = value; }
    // Its own flag, enabled and active, and every canvas group above allows interaction.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_ && inside_; }
    // Shapes how the object and its children are drawn this frame.
    void ApplyLook(UINodeState& state) const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void CopySelectableTo(Selectable& other) const;

private:
    Ref<RectTransform> rect_;
    bool pressed_ = false;
    bool inside_ = false;
};

}  // namespace engine
