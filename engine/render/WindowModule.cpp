#include "engine/render/WindowModule.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace engine {

WindowModule::~WindowModule() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || renderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowModule::Open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window error: ") + SDL_GetError());
        return false;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("Window error: ") + SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Log::Error(std::string("Window error: ") + SDL_GetError());
        return false;
    }
    return true;
}

void WindowModule::OnInput() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            Application::Quit();
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST: Application::SendPause(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SendPause(false); break;
                default: break;
            }
        }
    }
}

void WindowModule::OnDraw() {
    SDL_SetRenderDrawColor(renderer_, 0x2b, 0x3a, 0x55, 0xff);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

}  // namespace engine
