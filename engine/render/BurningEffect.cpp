/*
 * Counts the enabled effects across the program, so liveCount stays right only while OnEnable and
 * OnDisable run in pairs.
 */
#include "engine/render/BurningEffect.h"

namespace engine {
namespace {
int g_live = 0;
}

int BurningEffect::liveCount() { return g_live; }
void BurningEffect::OnEnable() { ++g_live; }
void BurningEffect::OnDisable() { --g_live; }

std::unique_ptr<Component> BurningEffect::Clone() const {
    auto c = std::make_unique<BurningEffect>();
    c->amount = amount;
    return c;
}

}  // namespace engine
