/*
 * Works out world poses on demand from local values and maintains the parent/child tree. World
 * values are not cached: reading one recurses up the parent chain. Writes store local values and
 * take the next number from one global counter, so a version query is the highest stamp found
 * along the chain. Siblings live in the parent's child list, or in the scene's root list when
 * there is no parent, and SetParent moves a transform between these lists.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

namespace engine {

void Transform::SetLocalRotation(Quaternion q) { localRotation_ = q; Touch(); }
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    // Touch draws the new stamp that the next line copies, so it has to run first.
    Touch();
    scaleVersion_ = localVersion_;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = parent_ ? parent_->rotation().Inverse() * q : q;
    Touch();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    // Multiplied per axis: local (3,1,1) under a parent of (2,2,2) gives (6,2,2).
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: at position (10,0,0) with scale 2 and no rotation, (1,0,0)
    // becomes (12,0,0).
    Vector3 p = rotation() * Vector3::Scale(lossyScale(), local) + Vector3{};
    return position() + p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 s = lossyScale();
    Vector3 d = rotation().Inverse() * (world - position());
    // An axis scaled to almost zero has no inverse; it yields 0 instead of infinity.
    auto safeDiv = [](float a, float b) { return std::fabs(b) < Mathf::Epsilon ? 0.0f : a / b; };
    return {safeDiv(d.x, s.x), safeDiv(d.y, s.y), safeDiv(d.z, s.z)};
}

namespace {
uint64_t g_hierarchyStamp = 0;
}

uint64_t Transform::version() const {
    uint64_t v = 0;
    // Stamps only grow, so a later write anywhere on the chain beats the earlier maximum.
    for (const Transform* t = this; t; t = t->parent_) v = std::max(v, t->localVersion_);
    return v;
}

uint64_t Transform::VersionBelow(const Transform* ancestor) const {
    uint64_t v = 0;
    for (const Transform* t = this; t && t != ancestor; t = t->parent_) v = std::max(v, t->localVersion_);
    return v;
}

uint64_t Transform::scaleVersion() const {
    uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent_) v = std::max(v, t->scaleVersion_);
    return v;
}

uint64_t Transform::PoseAndScaleVersion(const Transform* frame) const {
    uint64_t v = 0;
    bool below = true;
    for (const Transform* t = this; t; t = t->parent_) {
        // Once the walk meets frame this stays false, and from there up only scale stamps count.
        // With a child stamped 5 and a frame whose local stamp is 9 and scale stamp 3, the result
        // is 5.
        below = below && t != frame;
        v = std::max(v, below ? t->localVersion_ : t->scaleVersion_);
    }
    return v;
}

uint64_t Transform::HierarchyVersion() { return g_hierarchyStamp; }

uint64_t Transform::AnyVersion() { return anyStamp_; }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

std::vector<Transform*>& Transform::SiblingList() {
    return parent_ ? parent_->children_ : gameObject()->scene()->RootList();
}

void Transform::DetachFromParent() {
    auto& list = SiblingList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Refuses a parent inside this transform's own subtree, since a cycle would make the upward
    // walks endless.
    if (newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(this))) return;
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    // Must run before parent_ changes, because SiblingList picks the list through parent_.
    DetachFromParent();
    Scene* oldScene = gameObject()->scene();
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        Scene* newScene = newParent->gameObject()->scene();
        if (newScene != oldScene) Lifecycle::MoveTreeToScene(gameObject(), newScene);
    } else {
        // A transform that becomes a root stays in the scene it was in.
        oldScene->RootList().push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return std::fabs(b) < Mathf::Epsilon ? 0.0f : a / b; };
        // World scale 6 under a parent scale of 2 gives local scale 3.
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    // Needed even when the local values are kept, as the new parent can change the world pose.
    Touch();
    scaleVersion_ = localVersion_;
    ++g_hierarchyStamp;
    Lifecycle::RefreshActive(gameObject());
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    // Each path part matches direct children only. If the first "Panel" has no "Close", a later
    // sibling of the same name is still tried.
    for (Transform* c : children_) {
        if (c->gameObject()->IsDestroyRequested() || c->gameObject()->name != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The index applies after removal: moving A to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    Touch();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop needs its own copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace engine
