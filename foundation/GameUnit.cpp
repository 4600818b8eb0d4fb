/*
 * Clones take over only the pool type; each looks up its own transform on first use.
 */
#include "foundation/GameUnit.h"

#include "engine/core/Transform.h"

engine::Transform* GameUnit::TF() {
    if (!tf) tf = transform();
    return tf.get();
}

std::unique_ptr<engine::Component> GameUnit::Clone() const {
    auto copy = std::make_unique<GameUnit>();
    copy->poolType = poolType;
    return copy;
}
