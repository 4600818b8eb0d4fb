/*
 * Puts the component in its object's element list while it is enabled, which is where the layout
 * pass looks for size wishes.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutElement::OnEnable() {
    rect_ = EnsureRectTransform(gameObject());
    auto& elements = rect_->ui().elements;
    if (std::find(elements.begin(), elements.end(), this) == elements.end()) elements.push_back(this);
}

void LayoutElement::OnDisable() {
    if (rect_) std::erase(rect_->ui().elements, static_cast<ILayoutElement*>(this));
}

// Copies the settings but not rect_; the copy finds the RectTransform of its own object when it is
// enabled.
std::unique_ptr<Component> LayoutElement::Clone() const {
    auto c = std::make_unique<LayoutElement>();
    c->ignoreLayout = ignoreLayout;
    c->minWidth = minWidth;
    c->minHeight = minHeight;
    c->preferredWidth = preferredWidth;
    c->preferredHeight = preferredHeight;
    c->flexibleWidth = flexibleWidth;
    c->flexibleHeight = flexibleHeight;
    c->layoutPriority = layoutPriority;
    return c;
}

}  // namespace engine
