/*
 * Copies the shared Graphic settings into the clone, as the class adds no state.
 */
#include "engine/ui/NonDrawingGraphic.h"

namespace engine {

std::unique_ptr<Component> NonDrawingGraphic::Clone() const {
    auto c = std::make_unique<NonDrawingGraphic>();
    CopyGraphicTo(*c);
    return c;
}

}  // namespace engine
