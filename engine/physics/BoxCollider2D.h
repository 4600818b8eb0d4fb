#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// An axis-aligned box in the object's local space.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);
    std::unique_ptr<Component> Clone() const override;

protected:
    void CollectShapes(std::vector<LocalShape>& out) const override;

private:
    Vector2 size_{1, 1};
};

}  // namespace engine
