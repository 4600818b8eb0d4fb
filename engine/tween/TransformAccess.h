/*
 * Lets a tween read and write a Transform property through a plain pointer and an enum instead of
 * a pair of std::function objects. TransformAccess handles a whole vector, and TransformAxisAccess
 * builds on it to change a single component. Neither owns the Transform.
 */
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine::detail {

enum class TransformProperty : uint8_t { Position, LocalPosition, LocalScale, Euler, LocalEuler };

// Reads and writes a Transform property directly, for the transform tweens.
struct TransformAccess {
    Transform* target = nullptr;
    TransformProperty property = TransformProperty::Position;

    // A null test only; it does not ask whether the target is still alive.
    bool CanWrite() const { return target != nullptr; }
    bool CanRead() const { return target != nullptr; }
    void Release() {}

    // Dereferences target unchecked, so CanRead must hold before this is called, as CanWrite must
    // before Set.
    Vector3 Get() const {
        switch (property) {
            case TransformProperty::Position: return target->position();
            case TransformProperty::LocalPosition: return target->localPosition();
            case TransformProperty::LocalScale: return target->localScale();
            case TransformProperty::Euler: return target->eulerAngles();
            case TransformProperty::LocalEuler: return target->localEulerAngles();
        }
        return {};
    }
    void Set(Vector3 v) const {
        switch (property) {
            case TransformProperty::Position: target->SetPosition(v); return;
            case TransformProperty::LocalPosition: target->SetLocalPosition(v); return;
            case TransformProperty::LocalScale: target->SetLocalScale(v); return;
            case TransformProperty::Euler: target->SetEulerAngles(v); return;
            case TransformProperty::LocalEuler: target->SetLocalEulerAngles(v); return;
        }
    }
};

// One axis (0 x, 1 y, 2 z) of a Transform property.
struct TransformAxisAccess {
    TransformAccess whole;
    uint8_t axis = 0;

    bool CanWrite() const { return whole.CanWrite(); }
    bool CanRead() const { return whole.CanRead(); }
    void Release() {}

    float Get() const {
        Vector3 v = whole.Get();
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    }
    // Reads the current vector and replaces one component, so separate tweens can drive x and y of
    // one object together. With (1, 2, 3), axis 1 and value 5, it writes (1, 5, 3). Any axis above
    // 1 means z.
    void Set(float value) const {
        Vector3 v = whole.Get();
        (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
        whole.Set(v);
    }
};

}  // namespace engine::detail
