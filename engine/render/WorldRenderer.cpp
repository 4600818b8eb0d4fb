/*
 * Holds the list of world drawables and, when the Renderer asks for a frame, sorts them and lets
 * each one add itself to the draw list. It stores plain pointers and does not own them, so a
 * drawable must be removed before it is destroyed.
 */
#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <tuple>

#include "engine/render/Renderer.h"

namespace engine {

WorldRenderer& WorldRenderer::Instance() {
    static WorldRenderer* instance = [] {
        // Both statics are initialised once, so the source is registered a single time.
        static WorldRenderer world;
        Renderer::AddSource(&world);
        return &world;
    }();
    return *instance;
}

void WorldRenderer::Add(WorldDrawable* drawable) {
    auto& d = Instance().drawables_;
    if (std::find(d.begin(), d.end(), drawable) == d.end()) d.push_back(drawable);
}

void WorldRenderer::Remove(WorldDrawable* drawable) { std::erase(Instance().drawables_, drawable); }

int WorldRenderer::Count() { return static_cast<int>(Instance().drawables_.size()); }

void WorldRenderer::Emit(DrawList& list, int, int) {
    Camera* camera = Camera::main();
    WorldView view = camera->View();
    // Sorting a copy leaves the registration list alone, and the member keeps its capacity between
    // frames.
    sorted_ = drawables_;
    std::sort(sorted_.begin(), sorted_.end(), [](const WorldDrawable* a, const WorldDrawable* b) {
        // Earlier fields win: (0, 5, 9) is drawn before (1, 0, 2).
        return std::make_tuple(a->SortingLayerValue(), a->SortingOrderValue(), a->CreationOrder()) <
               std::make_tuple(b->SortingLayerValue(), b->SortingOrderValue(), b->CreationOrder());
    });
    for (WorldDrawable* d : sorted_) d->EmitWorld(list, view);
}

}  // namespace engine
