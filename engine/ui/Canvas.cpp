/*
 * Keeps the registered canvases, fits each root canvas to the window and walks its tree into a
 * draw list. Emit lays the tree out first, then DrawNode goes down it depth first, handing each
 * child a UINodeState derived from its parent's. Sizes and conversions go through scaleFactor,
 * which a nested canvas takes from its root. OnEnable adds the canvas to both the local list and
 * the renderer, and Unregister takes it out of both.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITree.h"

namespace engine {
namespace {

// Non-owning pointers; the destructor unregisters, so a canvas does not outlive its entry here.
std::vector<Canvas*>& Registered() {
    static std::vector<Canvas*> list;
    return list;
}

// A node emits before its children, so children draw over it. Zero alpha returns before the child
// loop and hides the whole subtree.
void DrawNode(const UINodeState& s, Transform* t, DrawList& list, const Affine2D& flip) {
    if (s.alpha <= 0) return;
    if (s.rect) {
        if (Graphic* g = s.rect->ui().graphic; g && g->enabled()) {
            UIDrawContext ctx;
            ctx.list = &list;
            ctx.toScreen = flip * s.drawWorld;
            ctx.tint = s.tint.WithAlpha(s.tint.a * s.alpha);
            ctx.grey = s.grey;
            ctx.pixelScale = std::max(s.drawWorld.ScaleX(), s.drawWorld.ScaleY());
            g->Emit(ctx);
        }
    }
    if (t->childCount() == 0) return;
    if (s.clipsChildren) {
        const Rect& c = s.childClip;
        // UI space has y up and the draw list y down, so the clip's top edge comes from yMax: with
        // a screen height of 1920, a clip at y 100 with height 50 starts at 1920 - 150 = 1770.
        list.PushClip(Rect(c.x, flip.ty - c.yMax(), c.width, c.height));
    }
    for (Transform* child : t->children()) {
        UINodeState cs;
        if (UITree::Enter(s, child, cs)) DrawNode(cs, child, list, flip);
    }
    if (s.clipsChildren) list.PopClip();
}

}  // namespace

Canvas::~Canvas() { Unregister(); }

RectTransform* Canvas::rectTransform() const {
    if (!rect_) rect_ = EnsureRectTransform(gameObject());
    return rect_.get();
}

bool Canvas::isRootCanvas() const {
    Transform* parent = transform()->parent();
    return !parent || !parent->gameObject()->GetComponentInParent<Canvas>();
}

// Walks to the top instead of stopping at the first match, so the outermost enabled canvas wins.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

bool Canvas::DrawsOnItsOwn() const { return isRootCanvas() || overrideSorting; }

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    const int sw = Renderer::screenWidth(), sh = Renderer::screenHeight();
    const float key[4] = {referenceResolution.x, referenceResolution.y, matchWidthOrHeight,
                          scaleMode == ScaleMode::ConstantPixelSize ? constantScale : static_cast<float>(scaleMode)};
    if (sw == scaleW_ && sh == scaleH_ && std::equal(key, key + 4, scaleKey_)) return scale_;
    float w = static_cast<float>(sw), h = static_cast<float>(sh);
    // At least 1, so the ratios below never divide by zero.
    float rx = std::max(1.0f, referenceResolution.x), ry = std::max(1.0f, referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // For a 1080x1920 reference in a 1080x2400 window the ratios are 1 and 1.25: Expand gives 1,
    // Shrink 1.25, and an even match about 1.118, because the blend is done on logarithms.
    switch (scaleMode) {
        case ScaleMode::Expand: scale_ = std::min(w / rx, h / ry); break;
        case ScaleMode::Shrink: scale_ = std::max(w / rx, h / ry); break;
        case ScaleMode::ConstantPixelSize: scale_ = std::max(1e-4f, constantScale); break;
        case ScaleMode::MatchWidthOrHeight: scale_ = std::exp((1 - m) * std::log(w / rx) + m * std::log(h / ry)); break;
    }
    // Both sizes start at -1, which no window has, so the first call computes the scale.
    scaleW_ = sw;
    scaleH_ = sh;
    std::copy(key, key + 4, scaleKey_);
    return scale_;
}

Vector2 Canvas::canvasSize() const {
    float s = scaleFactor();
    return {static_cast<float>(Renderer::screenWidth()) / s, static_cast<float>(Renderer::screenHeight()) / s};
}

// Scales first, then moves the origin to the window centre: at scale 1 in a 1080x1920 window,
// (100, 0) becomes (640, 960).
Affine2D Canvas::RootMatrix() const {
    float s = scaleFactor();
    Vector2 centre{static_cast<float>(Renderer::screenWidth()) * 0.5f, static_cast<float>(Renderer::screenHeight()) * 0.5f};
    return Affine2D::Translation(centre) * Affine2D::Scale({s, s});
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    float s = scaleFactor();
    return {screen.x / s, screen.y / s};
}

Vector2 Canvas::CanvasToScreen(Vector2 p) const {
    float s = scaleFactor();
    return {p.x * s, p.y * s};
}

// Layout runs for a whole tree, so a nested canvas passes the call to its root. The root rect must
// have its size before Rebuild, which lays out the tree from it.
void Canvas::UpdateLayout() {
    if (!isRootCanvas()) {
        rootCanvas()->UpdateLayout();
        return;
    }
    RectTransform* rt = rectTransform();
    Vector2 size = canvasSize();
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    // The Transform mirrors the root placement, so world positions of UI objects read as screen pixels.
    float s = scaleFactor();
    Vector3 centre{static_cast<float>(Renderer::screenWidth()) * 0.5f, static_cast<float>(Renderer::screenHeight()) * 0.5f, 0};
    Transform* t = transform();
    if (!t->parent() && t->localPosition() != centre) t->SetLocalPosition(centre);
    if (t->localScale() != Vector3{s, s, 1}) t->SetLocalScale({s, s, 1});
    LayoutRebuilder::Rebuild(rt);
}

// Walks a copy, since a canvas registering or unregistering during layout would invalidate
// iterators into the live list.
void Canvas::ForceUpdateCanvases() {
    auto list = Registered();
    for (Canvas* c : list)
        if (c->isRootCanvas() && c->isActiveAndEnabled()) c->UpdateLayout();
}

std::vector<Canvas*> Canvas::DrawnCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registered())
        if (c->isActiveAndEnabled() && c->DrawsOnItsOwn()) out.push_back(c);
    // Stable, so canvases with equal order stay in registration order and the one enabled later
    // draws on top.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->DrawOrder() < b->DrawOrder(); });
    return out;
}

int Canvas::DrawOrder() const { return DRAW_ORDER_BASE + sortingOrder; }

void Canvas::Emit(DrawList& list, int /*screenWidth*/, int screenHeight) {
    if (!DrawsOnItsOwn()) return;
    // Must come before RootState, so that the walk sees this frame's placement.
    UpdateLayout();
    Affine2D flip{1, 0, 0, -1, 0, static_cast<float>(screenHeight)};
    DrawNode(UITree::RootState(*this), transform(), list, flip);
}

void Canvas::OnEnable() {
    rectTransform()->ui().canvas = this;
    if (!registered_) {
        Registered().push_back(this);
        Renderer::AddSource(this);
        registered_ = true;
    }
}

// Does nothing the second time, as OnDisable, OnDestroy and the destructor can all reach it.
void Canvas::Unregister() {
    if (!registered_) return;
    std::erase(Registered(), this);
    Renderer::RemoveSource(this);
    registered_ = false;
}

void Canvas::OnDisable() {
    // Cleared only while it still points here, so another canvas that took the slot keeps it.
    if (rect_ && rect_->ui().canvas == this) rect_->ui().canvas = nullptr;
    Unregister();
}

void Canvas::OnDestroy() { Unregister(); }

// Copies settings only; the clone registers itself when enabled and computes its own scale.
std::unique_ptr<Component> Canvas::Clone() const {
    auto c = std::make_unique<Canvas>();
    c->referenceResolution = referenceResolution;
    c->scaleMode = scaleMode;
    c->matchWidthOrHeight = matchWidthOrHeight;
    c->constantScale = constantScale;
    c->sortingOrder = sortingOrder;
    c->overrideSorting = overrideSorting;
    return c;
}

}  // namespace engine
