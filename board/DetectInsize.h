#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Geometry test: logs every frame whether the target object lies inside (overlaps or touches) the
// container, by boxes taken from their sprite bounds.
class DetectInsize : public engine::Component {
public:
    struct Box {
        engine::Vector3 center;
        engine::Vector3 extents;  // half-size
    };

    engine::Ref<engine::GameObject> containerObject;
    engine::Ref<engine::GameObject> targetObject;

    void Update() override;
    bool IsObjectInsideContainer() const;
    // The object's world box from its sprite bounds; an object without a renderer logs and counts as an
    // empty box at the origin.
    static Box GetTransformedBounds(engine::GameObject& object);
};
