/*
 * Fires onClick from pointer clicks or direct Press calls, unless the button is not interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

std::unique_ptr<Component> Button::Clone() const {
    auto c = std::make_unique<Button>();
    CopySelectableTo(*c);
    return c;
}

}  // namespace engine
