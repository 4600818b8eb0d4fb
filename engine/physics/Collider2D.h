#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactFilter2D.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or its
// parents, or else to a static body of its own that follows the object. Its shapes follow the
// object's scale. A collider made of several pieces is still one collider to queries and callbacks.
class Collider2D : public Component {
public:
    Collider2D() = default;
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    // Shift of the shape in the object's local space.
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);

    // The body this collider moves with, when it is a Rigidbody2D.
    Rigidbody2D* attachedRigidbody() const { return attachedRigidbody_; }
    // True when the collider has a shape in the world (live and not refused).
    bool HasShape() const { return !fixtures_.empty(); }

    bool OverlapPoint(Vector2 point) const;
    // Every other collider overlapping this one that the filter accepts; returns the count.
    int OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // One shape in the object's local space, before scale; offset already applied.
    struct LocalShape {
        bool circle = false;
        Vector2 center;
        float radius = 0;
        std::vector<Vector2> points;  // convex, at most 8
    };
    virtual void CollectShapes(std::vector<LocalShape>& out) const = 0;
    // Rebuilds the shapes after a change of geometry.
    void RefreshShapes();
    void CopyColliderSettings(Collider2D& to) const;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    void Attach();
    void Detach();
    void BuildFixtures();
    void DestroyFixtures();
    void Sync();
    void SyncLayer();
    bool ShapeInputsChanged();
    uint64_t ChangeStamp() const;
    void ForgetPhysics();
    Rigidbody2D* FindRigidbody() const;

    bool isTrigger_ = false;
    Vector2 offset_;

    bool wanted_ = false;  // live: should have shapes
    int registryIndex_ = -1;
    int layer_ = 0;        // object's layer as last given to the contact filter
    b2Body* body_ = nullptr;     // the body the fixtures are on
    b2Body* ownBody_ = nullptr;  // a static body of our own, when there is no Rigidbody2D
    Rigidbody2D* attachedRigidbody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    uint64_t seenVersion_ = 0;
    uint64_t seenHierarchy_ = 0;      // Transform::HierarchyVersion when the body was last looked up
    uint64_t builtScaleVersion_ = 0;  // scale and pose versions the fixtures were last checked against
    uint64_t builtPoseVersion_ = 0;
    bool shapesDirty_ = false;
    Vector2 builtScale_;
    Vector2 builtRelativePosition_;
    float builtRelativeAngle_ = 0;
};

}  // namespace engine
