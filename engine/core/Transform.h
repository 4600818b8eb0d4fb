#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale in a parent/child hierarchy. Children order is the sibling (draw) order.
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    // Inline for the tweens and followers that write many positions a frame.
    void SetPosition(Vector3 p) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
        Touch();
    }
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // World scale as the product of the chain's local scales.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 euler) { SetLocalRotation(localRotation_ * Quaternion::Euler(euler)); }

    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // Descendant by name or path of names ("Panel/Close"), inactive ones included.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Bumped on any change of this transform or an ancestor, so followers can cheaply detect writes.
    uint64_t version() const;
    // Bumped on a change of this transform or an ancestor below `ancestor` (excluded): the pose
    // relative to `ancestor` can only have changed when this did. The whole chain when `ancestor`
    // is not above.
    uint64_t VersionBelow(const Transform* ancestor) const;
    // Bumped on a change of the local scale or the parent of this transform or an ancestor.
    uint64_t scaleVersion() const;
    // Both of the above in one walk: bumped when the pose relative to `frame` or the world scale
    // can have changed.
    uint64_t PoseAndScaleVersion(const Transform* frame) const;
    // Bumped whenever any transform anywhere is written.
    static uint64_t AnyVersion();
    // Bumped whenever any transform anywhere changes its parent.
    static uint64_t HierarchyVersion();

private:
    friend class GameObject;
    friend class Lifecycle;
    void Touch() { localVersion_ = ++anyStamp_; }
    void DetachFromParent();
    std::vector<Transform*>& SiblingList();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t localVersion_ = 0;
    uint64_t scaleVersion_ = 0;
    static inline uint64_t anyStamp_ = 0;
};

}  // namespace engine
