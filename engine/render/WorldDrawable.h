#pragma once

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace engine {

// Anything drawn in the world pass (sprites, world text, particles, skeletons), sorted by sorting layer,
// then sorting order, then creation.
class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    virtual int SortingLayerValue() const = 0;
    virtual int SortingOrderValue() const = 0;
    virtual int CreationOrder() const = 0;
    virtual void EmitWorld(DrawList& list, const WorldView& view) = 0;
};

}  // namespace engine
