#pragma once

#include "foundation/GameUnit.h"
#include "foundation/SimplePool.h"

// The lock over a locked hole; its collider on the lock layer makes taps on the hole and its screw
// ineffective.
class Lock : public GameUnit {
public:
    std::unique_ptr<engine::Component> Clone() const override;
};
