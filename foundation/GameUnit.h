#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

// The pools a piece can belong to; Hole and Key name no pooled class.
enum class PoolType { None = 0, Screw = 5, Hole = 6, Lock = 10, Key = 15, AdsHole = 20, IceScrew = 21 };

// Base of the pooled board pieces.
class GameUnit : public engine::Component {
public:
    // Set in the piece's template; all pieces of one kind share one pool.
    PoolType poolType = PoolType::None;

    // The cached transform, fetched again once the cache is empty or its object has gone.
    engine::Transform* TF();

    void Awake() override {}
    std::unique_ptr<engine::Component> Clone() const override;

private:
    engine::Ref<engine::Transform> tf;
};
