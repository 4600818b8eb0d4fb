/*
 * Counts the enabled effects in one shared counter, raised on enable and lowered on disable;
 * cloning copies the three look settings and leaves the count alone.
 */
#include "engine/render/FrozenEffect.h"

namespace engine {
namespace {
int g_live = 0;
}

int FrozenEffect::liveCount() { return g_live; }
void FrozenEffect::OnEnable() { ++g_live; }
void FrozenEffect::OnDisable() { --g_live; }

std::unique_ptr<Component> FrozenEffect::Clone() const {
    auto c = std::make_unique<FrozenEffect>();
    c->overlay = overlay;
    c->frost = frost;
    c->tint = tint;
    return c;
}

}  // namespace engine
