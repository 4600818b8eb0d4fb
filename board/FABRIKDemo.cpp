/*
 * Lays joints in a column along y, then eases the last one in a straight line to the target.
 * Update compares the target with its remembered position and calls Reset on a change, which takes
 * new end points and zeroes the progress that Update then advances.
 */
#include "board/FABRIKDemo.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

float FABRIKDemo::distance() { return engine::Random::Range(1.0f, 1.5f); }

// Slow at both ends: 0.25 gives 16 / 1024 = 0.015625, and 0.5 gives 0.5 from the second branch,
// where the halves meet.
float FABRIKDemo::easeInOutQuint(float t) {
    if (t < 0.5f) return 16 * t * t * t * t * t;
    const float u = t - 1;
    return 16 * u * u * u * u * u + 1;
}

std::vector<engine::Vector3> FABRIKDemo::DrawCircle(engine::Vector3 position, engine::Vector3 normal, float radius) {
    // Any direction across the normal starts the circle.
    engine::Vector3 n = normal.normalized();
    // A normal close to the y axis would make its cross product with up nearly zero, leaving no
    // direction to normalise.
    engine::Vector3 across = std::fabs(n.y) < 0.99f ? engine::Vector3::Cross(n, engine::Vector3::up())
                                                    : engine::Vector3::Cross(n, engine::Vector3::right());
    across = across.normalized() * radius;
    std::vector<engine::Vector3> points;
    // The bound is inclusive: step 45 is 360 degrees and comes back to the first point, closing
    // the circle.
    for (int i = 0; i <= 45; ++i)
        points.push_back(position + engine::Quaternion::AngleAxis(8.0f * static_cast<float>(i), n) * across);
    return points;
}

void FABRIKDemo::Reset() {
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i]) joints[i]->SetPosition({0, static_cast<float>(i) * distance(), 0});
    current = joints.empty() ? engine::Ref<engine::Transform>() : joints.back();
    direction = engine::Vector3(0, 0, 1);
    origin = current ? current->position() : engine::Vector3::zero();
    destination = rememberedTarget = target ? target->position() : engine::Vector3::zero();
    hasRemembered = true;
    progress = 0;
    iterations = 0;
}

void FABRIKDemo::Update() {
    if (!target) return;
    // Moved by more than the vector equality tolerance.
    if (!hasRemembered || (target->position() - rememberedTarget).magnitude() > 1e-5f) Reset();
    if (instant || !current) return;
    progress = engine::Mathf::Clamp01(progress + engine::Time::deltaTime * speed);
    const float t = engine::Mathf::Clamp01(easeInOutQuint(progress));
    current->SetPosition(origin + (destination - origin) * t);
}
