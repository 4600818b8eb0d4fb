#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class b2Joint;

namespace engine {

class Rigidbody2D;

// Pins this object's Rigidbody2D to another body, or to the world, at an anchor it may turn around.
// Writing a value equal to the current one does nothing; a change rebuilds the joint at the next step.
class HingeJoint2D : public Component {
public:
    HingeJoint2D() = default;
    ~HingeJoint2D() override;

    // The other body; none pins to the world.
    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody2D* body);
    // In this object's local space (scaled with it).
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(Vector2 anchor);
    // In the connected body's local space, or world space without one. While
    // autoConfigureConnectedAnchor is on it is computed when the joint is made, so nothing jumps.
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector2 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool value);
    // True while the joint is in the world.
    bool IsConnected() const { return joint_ != nullptr; }

    std::unique_ptr<Component> Clone() const override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    void Build();
    void Release();
    void ForgetPhysics();
    void MarkDirty();

    Ref<Rigidbody2D> connectedBody_;
    Vector2 anchor_;
    Vector2 connectedAnchor_;
    bool autoConfigure_ = true;

    b2Joint* joint_ = nullptr;
    bool wanted_ = false;
    bool dirty_ = false;
    bool warned_ = false;
    int registryIndex_ = -1;
};

}  // namespace engine
