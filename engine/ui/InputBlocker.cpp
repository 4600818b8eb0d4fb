/*
 * Covers its parent with an invisible target that takes taps and reports clicks through onTap.
 * Blocking is switched by activating the whole object, so isBlocking also turns false when a
 * parent is inactive.
 */
#include "engine/ui/InputBlocker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

InputBlocker* InputBlocker::Create(Transform* parent, bool blocking) {
    GameObject* go = GameObject::Create("InputBlocker", parent);
    EnsureRectTransform(go)->Stretch();
    auto* blocker = go->AddComponent<InputBlocker>();
    go->SetActive(blocking);
    return blocker;
}

void InputBlocker::Awake() { rectTransform()->Stretch(); }

void InputBlocker::SetBlocking(bool blocking) {
    // Moved last before it is shown, so siblings added since then do not end up above it.
    if (blocking) transform()->SetAsLastSibling();
    gameObject()->SetActive(blocking);
}

bool InputBlocker::isBlocking() const { return gameObject()->activeInHierarchy() && enabled(); }

void InputBlocker::OnPointerClick(PointerEventData&) { onTap.Invoke(); }

std::unique_ptr<Component> InputBlocker::Clone() const {
    auto c = std::make_unique<InputBlocker>();
    CopyGraphicTo(*c);
    return c;
}

}  // namespace engine
