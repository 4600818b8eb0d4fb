/*
 * Moves a content rect behind a viewport in answer to drags, the wheel and direct calls. Each
 * route works out a shift in the viewport's own space, converts it with ViewToContentParent and
 * passes the resulting anchored position to SetContentPosition, which clamps it and reports a
 * change. Measuring goes through ViewBounds and ContentBounds, so layout is brought up to date
 * first where a stale size would give a wrong target. LateUpdate clamps again outside drags, which
 * catches rects that changed size or moved by other means.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITree.h"

namespace engine {
namespace {

// A displacement in the viewport's units turned into the content parent's units.
Vector2 ViewToContentParent(const RectTransform* view, const RectTransform* content, Vector2 delta) {
    // Anchored positions are in the units of the content's parent, which may be scaled or rotated
    // differently from the viewport, hence the detour through world space. Without a parent rect
    // the identity matrix leaves the shift in world units.
    Vector2 world = view->WorldMatrix().ApplyVector(delta);
    RectTransform* parent = content->parentRect();
    Affine2D parentWorld = parent ? parent->WorldMatrix() : Affine2D();
    return parentWorld.Inverse().ApplyVector(world);
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (viewport) return viewport.get();
    return EnsureRectTransform(gameObject());
}

void ScrollRect::Awake() {
    // The paths come from Clone; a reference that is already set wins over its path. The viewport
    // has to be resolved before the mask is added below, or the mask would land on this object's
    // own rect.
    if (!content && !contentPath_.empty())
        if (Transform* t = transform()->Find(contentPath_)) content = t->gameObject()->GetComponent<RectTransform>();
    if (!viewport && !viewportPath_.empty())
        if (Transform* t = transform()->Find(viewportPath_)) viewport = t->gameObject()->GetComponent<RectTransform>();
    if (!viewRect()->GetComponent<RectMask2D>()) viewRect()->gameObject()->AddComponent<RectMask2D>();
}

// Under a canvas the whole canvas is laid out, otherwise just the content.
void ScrollRect::EnsureLayout() const {
    if (Canvas* canvas = gameObject()->GetComponentInParent<Canvas>())
        canvas->UpdateLayout();
    else if (content)
        LayoutRebuilder::Rebuild(content.get());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Rect r = viewRect()->rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    // Takes content-local points to world space and from there into the viewport's local space.
    Affine2D toView = viewRect()->WorldMatrix().Inverse() * content->WorldMatrix();
    Rect r = content->rect();
    Vector2 c[4] = {toView.Apply({r.xMin(), r.yMin()}), toView.Apply({r.xMin(), r.yMax()}),
                    toView.Apply({r.xMax(), r.yMax()}), toView.Apply({r.xMax(), r.yMin()})};
    // Starts from a real corner, not from zero, so the origin is not drawn into the box. All four
    // corners are needed because under rotation any of them can be the outermost.
    Bounds b{c[0], c[0]};
    for (Vector2 p : c) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

void ScrollRect::Clamp() {
    if (!content) return;
    Bounds view = ViewBounds(), cb = ContentBounds();
    // Content smaller than the view rests at the side its pivot names.
    Vector2 excess = view.size() - cb.size();
    Vector2 pivot = content->pivot();
    // The content's box is padded to the view's size, so the edge tests below also place small
    // content. With a view of 0..100 and content at 10..50, pivot 0 pads it to 10..110 and shifts
    // it by -10, to the left edge; pivot 1 pads it to -50..50 and shifts it by 50, to the right
    // edge.
    if (excess.x > 0) {
        cb.min.x -= excess.x * pivot.x;
        cb.max.x += excess.x * (1 - pivot.x);
    }
    if (excess.y > 0) {
        cb.min.y -= excess.y * pivot.y;
        cb.max.y += excess.y * (1 - pivot.y);
    }
    Vector2 offset{0, 0};
    if (horizontal) {
        // The box is now at least as wide as the view, so a gap can show on one side at most.
        if (cb.min.x > view.min.x)
            offset.x = view.min.x - cb.min.x;
        else if (cb.max.x < view.max.x)
            offset.x = view.max.x - cb.max.x;
    }
    if (vertical) {
        if (cb.min.y > view.min.y)
            offset.y = view.min.y - cb.min.y;
        else if (cb.max.y < view.max.y)
            offset.y = view.max.y - cb.max.y;
    }
    // Rounding noise is ignored, so content at rest is not repositioned every frame.
    if (std::fabs(offset.x) > 1e-4f || std::fabs(offset.y) > 1e-4f)
        content->SetAnchoredPosition(content->anchoredPosition() + ViewToContentParent(viewRect(), content.get(), offset));
}

void ScrollRect::SetContentPosition(Vector2 anchoredPosition) {
    if (!content) return;
    content->SetAnchoredPosition(anchoredPosition);
    Clamp();
    // Compared after clamping, so pushing against an edge raises no repeated events. The initial
    // (-1, -1) lies outside the possible range, which makes the first call notify.
    Vector2 now = normalizedPosition();
    if (now != lastNotified_) {
        lastNotified_ = now;
        onValueChanged.Invoke(now);
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    if (!content) return {0, 0};
    Bounds view = ViewBounds(), cb = ContentBounds();
    auto axisValue = [&](float vmin, float cmin, float vsize, float csize) {
        // With nothing to scroll the division would be by zero or a negative number, so the answer
        // is just 0 or 1. Otherwise it is the share of the hidden length lying before the view:
        // view 0..100 over content -50..150 gives 50 / 100 = 0.5.
        if (csize <= vsize + 1e-4f) return vmin > cmin + 1e-4f ? 1.0f : 0.0f;
        return Mathf::Clamp01((vmin - cmin) / (csize - vsize));
    };
    return {axisValue(view.min.x, cb.min.x, view.size().x, cb.size().x),
            axisValue(view.min.y, cb.min.y, view.size().y, cb.size().y)};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    if (!content) return;
    EnsureLayout();
    Bounds view = ViewBounds(), cb = ContentBounds();
    Vector2 delta{0, 0};
    Vector2 hidden = cb.size() - view.size();
    // The inverse of normalizedPosition. For value 0.25 with 100 units hidden, the content's
    // minimum belongs at -25; from -50 that is a shift of 25. An axis with nothing hidden gets no
    // shift and is left to Clamp.
    if (horizontal && hidden.x > 0) delta.x = view.min.x - Mathf::Clamp01(value.x) * hidden.x - cb.min.x;
    if (vertical && hidden.y > 0) delta.y = view.min.y - Mathf::Clamp01(value.y) * hidden.y - cb.min.y;
    SetContentPosition(content->anchoredPosition() + ViewToContentParent(viewRect(), content.get(), delta));
}

void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition({normalizedPosition().x, value}); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition({value, normalizedPosition().y}); }

Vector2 ScrollRect::contentOffset() const {
    if (!content) return {0, 0};
    Bounds view = ViewBounds(), cb = ContentBounds();
    // Y grows upwards in rect space, so the vertical offset is taken between the top edges: a
    // content top at 160 over a view top at 100 gives 60.
    return {view.min.x - cb.min.x, cb.max.y - view.max.y};
}

void ScrollRect::ScrollToOffset(Vector2 offset) {
    if (!content) return;
    EnsureLayout();
    Bounds view = ViewBounds(), cb = ContentBounds();
    Vector2 delta{horizontal ? view.min.x - offset.x - cb.min.x : 0, vertical ? view.max.y + offset.y - cb.max.y : 0};
    SetContentPosition(content->anchoredPosition() + ViewToContentParent(viewRect(), content.get(), delta));
}

Vector2 ScrollRect::PointerInView(Vector2 screen) const { return viewRect()->WorldMatrix().Inverse().Apply(screen); }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    // Drags by other buttons leave dragging_ unset, and OnDrag then ignores them.
    if (!content || eventData.button != 0) return;
    dragging_ = true;
    // From the press, so the content stays under the finger from the first touch.
    pointerStart_ = PointerInView(eventData.pressPosition);
    contentStart_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !content) return;
    // Measured from the start of the drag, not from the last event. Movement lost to clamping
    // therefore does not build up, and the content meets the pointer again when it comes back.
    Vector2 delta = PointerInView(eventData.position) - pointerStart_;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    SetContentPosition(contentStart_ + ViewToContentParent(viewRect(), content.get(), delta));
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!content) return;
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1;
    // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel can
    // scroll a vertical list: (3, 1) becomes (0, 3).
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    EnsureLayout();
    SetContentPosition(content->anchoredPosition() + ViewToContentParent(viewRect(), content.get(), delta * scrollSensitivity));
}

void ScrollRect::LateUpdate() {
    // During a drag, SetContentPosition already clamps on each move.
    if (content && !dragging_) Clamp();
}

std::unique_ptr<Component> ScrollRect::Clone() const {
    auto c = std::make_unique<ScrollRect>();
    c->horizontal = horizontal;
    c->vertical = vertical;
    c->scrollSensitivity = scrollSensitivity;
    // A target with a path relative to this object is stored as that path, for the clone's Awake
    // to look up among its own children. Any other target is shared with the original. Drag state
    // and onValueChanged listeners are not carried over.
    auto keep = [&](const Ref<RectTransform>& ref, Ref<RectTransform>& out, std::string& path) {
        if (!ref) return;
        if (auto p = UITree::RelativePath(transform(), ref->transform()))
            path = *p;
        else
            out = ref;
    };
    keep(content, c->content, c->contentPath_);
    keep(viewport, c->viewport, c->viewportPath_);
    return c;
}

}  // namespace engine
