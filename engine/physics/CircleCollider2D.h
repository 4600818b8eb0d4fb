#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle; under a non-uniform scale its radius follows the larger of x and y.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    std::unique_ptr<Component> Clone() const override;

protected:
    void CollectShapes(std::vector<LocalShape>& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
