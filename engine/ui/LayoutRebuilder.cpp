/*
 * Runs the layout pass and keeps its results in each rect's UINodeData. For one axis,
 * CalculateInputs visits children before parents and stores the combined sizes; SetLayouts then
 * visits parents before children and lets the controllers turn sizes into rectangles. The walks
 * follow Transforms, so an object without a RectTransform is passed over but its children are
 * still visited.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Testing activeSelf is enough here, since the walks come down through parents that were tested
// before.
bool Shown(const Transform* t) { return t->gameObject()->activeSelf() && !t->gameObject()->IsDestroyRequested(); }

// For each value the highest priority with an opinion wins; equal priorities take the largest.
float Combine(const std::vector<ILayoutElement*>& elements, float (ILayoutElement::*get)(int) const, int axis) {
    // With 80 at priority 0, 50 at priority 1 and 60 at priority 1, the result is 60. Negative
    // values are skipped before their priority counts, and no opinion at all gives 0.
    float best = -1;
    int bestPriority = -1000000;
    for (const ILayoutElement* e : elements) {
        float v = (e->*get)(axis);
        if (v < 0) continue;
        int p = e->LayoutPriority();
        if (p > bestPriority) {
            bestPriority = p;
            best = v;
        } else if (p == bestPriority) {
            best = std::max(best, v);
        }
    }
    return std::max(best, 0.0f);
}

void CalculateInputs(Transform* t, int axis) {
    // Children come first because a group's own totals may be built from its children's stored
    // sizes.
    for (Transform* child : t->children())
        if (Shown(child)) CalculateInputs(child, axis);
    RectTransform* rt = RectTransform::Of(t);
    if (!rt) return;
    UINodeData& ui = rt->ui();
    if (ui.elements.empty()) {
        ui.minSize[axis] = ui.preferredSize[axis] = ui.flexibleSize[axis] = 0;
        return;
    }
    // Iterates over a copy, so a callback that adds or removes list entries cannot invalidate the
    // loop.
    auto elements = ui.elements;
    for (ILayoutElement* e : elements) e->CalculateLayoutInput(axis);
    ui.minSize[axis] = Combine(elements, &ILayoutElement::MinSize, axis);
    // Preferred is raised to the minimum: minimum 40 with preferred 30 is stored as 40.
    ui.preferredSize[axis] = std::max(ui.minSize[axis], Combine(elements, &ILayoutElement::PreferredSize, axis));
    ui.flexibleSize[axis] = Combine(elements, &ILayoutElement::FlexibleSize, axis);
}

void SetLayouts(Transform* t, int axis) {
    if (RectTransform* rt = RectTransform::Of(t); rt && !rt->ui().controllers.empty()) {
        auto controllers = rt->ui().controllers;
        // An object's own size is settled first, so the second loop places children inside the
        // final rectangle.
        for (ILayoutController* c : controllers)
            if (c->ControlsSelf()) c->SetLayout(axis);
        for (ILayoutController* c : controllers)
            if (!c->ControlsSelf()) c->SetLayout(axis);
    }
    for (Transform* child : t->children())
        if (Shown(child)) SetLayouts(child, axis);
}

void WriteTransforms(Transform* t) {
    if (RectTransform* rt = RectTransform::Of(t)) rt->WriteTransform();
    for (Transform* child : t->children())
        if (Shown(child)) WriteTransforms(child);
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root) return;
    Transform* t = root->transform();
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(t, axis);
        SetLayouts(t, axis);
    }
    // The setters wrote positions while parent sizes could still change. This last walk recomputes
    // each one from the final rectangles.
    WriteTransforms(t);
}

float LayoutRebuilder::GetMinSize(const RectTransform* rect, int axis) { return rect->ui().minSize[axis]; }
float LayoutRebuilder::GetPreferredSize(const RectTransform* rect, int axis) { return rect->ui().preferredSize[axis]; }
float LayoutRebuilder::GetFlexibleSize(const RectTransform* rect, int axis) { return rect->ui().flexibleSize[axis]; }

void LayoutRebuilder::LayoutChildren(const RectTransform* rect, std::vector<RectTransform*>& out) {
    out.clear();
    for (Transform* child : rect->transform()->children()) {
        if (!Shown(child)) continue;
        RectTransform* rt = RectTransform::Of(child);
        if (!rt) continue;
        bool ignored = false;
        // One ignoring LayoutElement is enough to leave the child out, whatever its other elements
        // say.
        for (ILayoutElement* e : rt->ui().elements)
            if (auto* le = dynamic_cast<LayoutElement*>(e); le && le->ignoreLayout) ignored = true;
        if (!ignored) out.push_back(rt);
    }
}

}  // namespace engine
