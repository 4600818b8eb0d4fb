#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Joint-chain experiment: the joints are laid out in a column of random bone lengths and the last one
// eases towards the target; a moved target starts the chain again.
class FABRIKDemo : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> joints;
    engine::Ref<engine::Transform> target;
    float speed = 1;
    bool instant = false;

    // A fresh bone length from 1 to 1.5.
    static float distance();
    static float easeInOutQuint(float t);
    // The 45 segments (8 degrees each) of a circle about the normal, as 46 points, for a guide drawing.
    static std::vector<engine::Vector3> DrawCircle(engine::Vector3 position, engine::Vector3 normal, float radius);

    void Update() override;
    void Reset();

    engine::Transform* currentJoint() const { return current.get(); }
    float Progress() const { return progress; }
    int Iterations() const { return iterations; }

private:
    engine::Ref<engine::Transform> current;
    engine::Vector3 direction = engine::Vector3(0, 0, 1);
    engine::Vector3 origin, destination, rememberedTarget;
    float progress = 0;
    int iterations = 0;
    bool hasRemembered = false;
};
