/*
 * Computes UI rectangles from anchors, pivot and size delta, and keeps them in step with the
 * Transform. Sizes and matrices are worked out on demand by recursing up through parentRect() to
 * the root, so a parent's change shows at once in what its children return. Positions run both
 * ways: WriteTransform pushes the anchored position out, and SyncFromTransform takes in moves made
 * directly on the Transform. A registry from Transform to RectTransform spares the tree walks a
 * component search.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

std::unordered_map<const Transform*, RectTransform*>& Registry() {
    static std::unordered_map<const Transform*, RectTransform*> map;
    return map;
}

}  // namespace

void RectTransform::Awake() {
    registeredAs_ = transform();
    Registry()[registeredAs_] = this;
}

RectTransform::~RectTransform() {
    if (!registeredAs_) return;
    auto it = Registry().find(registeredAs_);
    // The entry goes only if it is still this object's, so a later RectTransform registered for
    // the same Transform keeps its place.
    if (it != Registry().end() && it->second == this) Registry().erase(it);
}

RectTransform* RectTransform::Of(const Transform* t) {
    if (!t) return nullptr;
    auto& map = Registry();
    // A component that is not registered yet, or no longer alive, falls through to the component
    // search.
    if (auto it = map.find(t); it != map.end() && it->second->IsAlive()) return it->second;
    return t->gameObject()->GetComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform()->parent();
    if (!parent) return nullptr;
    // Only a live result is reused. A null one is looked up again, so a RectTransform added to the
    // parent later is found.
    if (parent == cachedParent_ && cachedParentRect_) return cachedParentRect_.get();
    cachedParent_ = parent;
    cachedParentRect_ = Of(parent);
    return cachedParentRect_.get();
}

Vector2 RectTransform::Size() const {
    RectTransform* parent = parentRect();
    if (!parent) {
        // A root canvas spans the window, whether or not its layout has run this frame.
        if (ui_.canvas && ui_.canvas->isRootCanvas()) return ui_.canvas->canvasSize();
        return sizeDelta_;
    }
    Vector2 ps = parent->Size();
    // A parent 400 wide, anchors 0.25 to 0.75 and a size delta of 20 give 400 * 0.5 + 20 = 220.
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::rect() const {
    Vector2 s = Size();
    return Rect(-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y);
}

Vector2 RectTransform::AnchorReference() const {
    RectTransform* parent = parentRect();
    if (!parent) return {0, 0};
    Rect pr = parent->rect();
    Vector2 lo{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
    Vector2 hi{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
    return {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
}

void RectTransform::SyncFromTransform() const {
    // Before the first write there is nothing to compare with, so the Transform's initial position
    // is not taken for a move.
    if (!hasWritten_) return;
    Vector3 lp = transform()->localPosition();
    if (lp.x != written_.x || lp.y != written_.y) {
        // If 10 was written and the Transform now says 15, the anchored position grows by 5.
        // Updating written_ keeps the move from being counted twice.
        anchoredPosition_ += Vector2(lp.x, lp.y) - written_;
        written_ = {lp.x, lp.y};
    }
}

Vector2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition_;
}

void RectTransform::WriteTransform() const {
    SyncFromTransform();
    // A root canvas takes its placement from RootMatrix, so its Transform is left alone.
    if (ui_.canvas && ui_.canvas->isRootCanvas()) return;
    Vector2 local = AnchorReference() + anchoredPosition_;
    Vector3 lp = transform()->localPosition();
    // The Transform is touched only on a real change, and its z is kept.
    if (lp.x != local.x || lp.y != local.y) transform()->SetLocalPosition({local.x, local.y, lp.z});
    written_ = local;
    hasWritten_ = true;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    SyncFromTransform();
    anchorMin_ = v;
    WriteTransform();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    SyncFromTransform();
    anchorMax_ = v;
    WriteTransform();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SyncFromTransform();
    anchorMin_ = min;
    anchorMax_ = max;
    WriteTransform();
}

void RectTransform::SetPivot(Vector2 v) {
    SyncFromTransform();
    pivot_ = v;
    WriteTransform();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    SyncFromTransform();
    sizeDelta_ = v;
    WriteTransform();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Takes in any outside move before the value is replaced. Otherwise the sync inside
    // WriteTransform would add that move on top of the new position.
    SyncFromTransform();
    anchoredPosition_ = v;
    WriteTransform();
}

void RectTransform::Place(Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    SyncFromTransform();
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    anchoredPosition_ = position;
    sizeDelta_ = size;
    WriteTransform();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SyncFromTransform();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // Insets of 10 left and 30 right in a parent 200 wide give a delta of -40, so a width of 160.
    // With pivot 0.5 the position is 5 - 15 = -10.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // Offsets from the parent's edges: (left, bottom) at the low corner, (-right, -top) at the high one.
    anchoredPosition_ = {left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y};
    WriteTransform();
}

// Solves Size() for the delta: to measure 150 in a parent 200 wide with anchors 0 to 1, it becomes
// -50. Without a parent rect the delta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = parentRect();
    float parentSize = parent ? (axis == 0 ? parent->Size().x : parent->Size().y) : 0;
    Vector2 sd = sizeDelta_;
    if (axis == 0)
        sd.x = size - parentSize * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - parentSize * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

float RectTransform::LocalAngle() const {
    Quaternion q = transform()->localRotation();
    if (q.x == 0 && q.y == 0) {
        if (q.z == 0) return 0;
        // For a pure z rotation, z and w are the sine and cosine of half the angle, hence the
        // doubling. Tilted rotations use the Euler z instead.
        return 2.0f * std::atan2(q.z, q.w) * Mathf::Rad2Deg;
    }
    return q.eulerAngles().z;
}

Affine2D RectTransform::LocalMatrix() const {
    Vector3 s = transform()->localScale();
    return Affine2D::TRS(AnchorReference() + anchoredPosition(), LocalAngle(), {s.x, s.y});
}

Affine2D RectTransform::WorldMatrix() const {
    // The local matrix applies first, then the parent's, up to the root.
    if (RectTransform* parent = parentRect()) return parent->WorldMatrix() * LocalMatrix();
    if (ui_.canvas && ui_.canvas->isRootCanvas()) return ui_.canvas->RootMatrix();
    // A rect outside any canvas: its Transform's world placement is taken as screen pixels.
    Transform* t = transform();
    Vector3 p = t->position(), s = t->lossyScale();
    return Affine2D::TRS({p.x, p.y}, t->eulerAngles().z, {s.x, s.y});
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    Affine2D m = WorldMatrix();
    Rect r = rect();
    return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
            m.Apply({r.xMax(), r.yMin()})};
}

Vector2 RectTransform::WorldCenter() const { return WorldMatrix().Apply(rect().center()); }

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const { return WorldMatrix().Inverse().Apply(screenPoint); }

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 p = ScreenToLocal(screenPoint);
    Rect r = rect();
    // Edges count as inside, so two rects that share an edge both contain a point on it.
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

RectTransform* EnsureRectTransform(GameObject* go) {
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

std::unique_ptr<Component> RectTransform::Clone() const {
    auto c = std::make_unique<RectTransform>();
    c->anchorMin_ = anchorMin_;
    c->anchorMax_ = anchorMax_;
    c->pivot_ = pivot_;
    c->sizeDelta_ = sizeDelta_;
    // Read through the getter, so a move of the Transform not yet taken in reaches the copy as
    // well.
    c->anchoredPosition_ = anchoredPosition();
    return c;
}

}  // namespace engine
