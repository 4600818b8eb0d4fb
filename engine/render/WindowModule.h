#pragma once

#include <string>

#include "engine/core/Application.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// The desktop window: polls its events (close is a quit, minimise or focus loss a pause) and presents frames.
class WindowModule : public EngineModule {
public:
    ~WindowModule() override;
    bool Open(const std::string& title, int width, int height);
    void OnInput() override;
    void OnDraw() override;
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
