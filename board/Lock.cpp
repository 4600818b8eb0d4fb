/*
 * Clones a lock by carrying over just its pool type.
 */
#include "board/Lock.h"

std::unique_ptr<engine::Component> Lock::Clone() const {
    auto copy = std::make_unique<Lock>();
    copy->poolType = poolType;
    return copy;
}
