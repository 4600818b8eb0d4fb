#pragma once

#include <memory>
#include <string>

#include "engine/core/Application.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class SdlDrawBackend;

// The desktop window: polls its events (close is a quit, minimise or focus loss a pause; mouse, wheel
// and keys go to Input), follows resizes, and presents each frame through an SDL renderer.
class WindowModule : public EngineModule {
public:
    WindowModule();
    ~WindowModule() override;
    bool Open(const std::string& title, int width, int height);
    void OnInput() override;
    void OnDraw() override;
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    void HandleEvent(const SDL_Event& e);
    void UpdateScreenSize();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawBackend> backend_;
    float pointerScaleX_ = 1, pointerScaleY_ = 1;  // window coordinates to drawable pixels
};

}  // namespace engine
