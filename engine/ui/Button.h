#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A pressable control: onClick runs when a press is released over it while it is interactable.
// Listeners are not copied when the object is cloned; wire them on the copy.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // Runs onClick as a click would (when interactable).
    void Press();
    std::unique_ptr<Component> Clone() const override;
};

}  // namespace engine
