#pragma once

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/WorldDrawable.h"

namespace engine {

// The one draw source for the world: every live drawable, in sorting order, through the main camera.
class WorldRenderer : public DrawSource {
public:
    static constexpr int DRAW_ORDER = 0;
    static WorldRenderer& Instance();  // registered with the Renderer on first use
    static void Add(WorldDrawable* drawable);
    static void Remove(WorldDrawable* drawable);
    static int Count();

    int DrawOrder() const override { return DRAW_ORDER; }
    void Emit(DrawList& list, int screenWidth, int screenHeight) override;

private:
    std::vector<WorldDrawable*> drawables_;
    std::vector<WorldDrawable*> sorted_;
};

}  // namespace engine
