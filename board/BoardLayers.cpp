/*
 * Decides which physics layers collide. ApplyCollisionMatrix first turns collisions off for the
 * layers used just in queries, then sets the plate layers against one another.
 */
#include "board/BoardLayers.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"

std::vector<std::string> BoardLayers::IronLayerNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= IRON_LAYER_COUNT; ++i) names.push_back("Iron" + std::to_string(i));
    return names;
}

int BoardLayers::Layer(const std::string& name) {
    int layer = engine::LayerMask::NameToLayer(name);
    return layer < 0 ? 0 : layer;
}

void BoardLayers::ApplyCollisionMatrix() {
    std::vector<int> queryOnly;
    // Names without a layer are skipped; Layer() would give 0 for them and cut Default off from
    // everything.
    for (const char* name : {SCREW, HOLE, LOCK, SQUARE, ARENA_LOCK, IRON_HOLE}) {
        int layer = engine::LayerMask::NameToLayer(name);
        if (layer >= 0) queryOnly.push_back(layer);
    }
    for (int layer : queryOnly)
        for (int other = 0; other < 32; ++other) engine::Physics2D::IgnoreLayerCollision(layer, other, true);
    std::vector<int> irons;
    for (const auto& name : IronLayerNames())
        if (int layer = engine::LayerMask::NameToLayer(name); layer >= 0) irons.push_back(layer);
    // Iron1 still meets Iron1 but ignores Iron2.
    for (int a : irons)
        for (int b : irons) engine::Physics2D::IgnoreLayerCollision(a, b, a != b);
}
