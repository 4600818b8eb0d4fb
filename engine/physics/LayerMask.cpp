/*
 * Translates between layer names and indices through the name table in PhysicsWorld, and folds
 * names into a mask: with the built-in names, "Water" and "UI" give 1 << 4 | 1 << 5 = 48.
 */
#include "engine/physics/LayerMask.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = PhysicsWorld::Get().layerNames;
    for (int i = 0; i < PhysicsWorld::LAYER_COUNT; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= PhysicsWorld::LAYER_COUNT) return "";
    return PhysicsWorld::Get().layerNames[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    for (const auto& name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

}  // namespace engine
