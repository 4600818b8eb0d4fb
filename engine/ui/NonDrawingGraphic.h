#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

// An invisible rectangle that still takes pointer hits (tap areas, blockers).
class NonDrawingGraphic : public Graphic {
public:
    bool CanBeHit(float) const override { return true; }
    std::unique_ptr<Component> Clone() const override;
};

}  // namespace engine
