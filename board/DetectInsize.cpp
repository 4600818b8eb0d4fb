/*
 * Tests the world boxes of two sprites for overlap on three axes and logs the answer every frame.
 * Both boxes are taken afresh from the renderers' bounds at each test, so no state is kept between
 * frames.
 */
#include "board/DetectInsize.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

void DetectInsize::Update() {
    engine::Log::Info(IsObjectInsideContainer() ? "Object is inside the container" : "Object is outside the container");
}

DetectInsize::Box DetectInsize::GetTransformedBounds(engine::GameObject& object) {
    auto* renderer = object.GetComponent<engine::SpriteRenderer>();
    if (!renderer) {
        engine::Log::Warning("Object does not have a Renderer component!");
        return {};
    }
    // Mended: the renderer's bounds are already in world space; passing their centre through the
    // object's transform again (and scaling the half-size again) moved and grew every box off its picture.
    const engine::Rect bounds = renderer->bounds();
    const engine::Vector2 c = bounds.center();
    Box box;
    box.center = {c.x, c.y, object.transform()->position().z};
    // Sprites are flat, so the depth is zero: on z the test passes only when both boxes have
    // exactly the same z.
    box.extents = {bounds.width / 2, bounds.height / 2, 0};
    return box;
}

bool DetectInsize::IsObjectInsideContainer() const {
    if (!containerObject || !targetObject) {
        engine::Log::Warning("Container or target object is not set!");
        return false;
    }
    const Box a = GetTransformedBounds(*containerObject);
    const Box b = GetTransformedBounds(*targetObject);
    // Two intervals meet when their centres are no farther apart than the half-sizes together.
    // Centres 0 and 3 with half-sizes 1 and 2 give 3 <= 3, so touching edges count.
    auto touches = [](float ca, float ea, float cb, float eb) {
        return std::fabs(ca - cb) <= std::fabs(ea) + std::fabs(eb);
    };
    return touches(a.center.x, a.extents.x, b.center.x, b.extents.x) &&
           touches(a.center.y, a.extents.y, b.center.y, b.extents.y) &&
           touches(a.center.z, a.extents.z, b.center.z, b.extents.z);
}
