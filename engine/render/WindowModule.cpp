/*
 * Connects an SDL window to the engine: events go in through Input and Application, and finished
 * frames come out through the draw backend. Open has to succeed before OnDraw, because it creates
 * the renderer and the backend that drawing uses. UpdateScreenSize keeps the Renderer's pixel size
 * and the pointer scales in step, and HandleEvent applies those scales so that pointer positions
 * arrive in the same pixels the frame is drawn in.
 */
#include "engine/render/WindowModule.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlDrawBackend.h"

namespace engine {
namespace {

// Translates SDL's button numbers to the ones Input is given; -1 tells HandleEvent to drop the
// event.
int Button(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

KeyCode Key(SDL_Keycode k) {
    // The offset is carried over, so KeyCode must keep its letters consecutive, as SDL does:
    // SDLK_c becomes A + 2. The digits and function keys below rely on the same thing.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        // HandleEvent drops None, so a key has to be listed here before Input can see it.
        default: return KeyCode::None;
    }
}

}  // namespace

WindowModule::WindowModule() = default;

WindowModule::~WindowModule() {
    // The backend was built on the renderer, so it goes first, then the renderer, then its window.
    backend_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || renderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowModule::Open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window error: ") + SDL_GetError());
        return false;
    }
    // Asks for linear filtering. SDL reads this hint when a texture is created, so it is set
    // before the backend exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("Window error: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 270, 480);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without an accelerated renderer the window still opens, drawn on the CPU and without the
    // request for vsync.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Log::Error(std::string("Window error: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    // This is only for the log; a failed query does not stop the window from opening.
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        Log::Info(std::string("Window: drawing with SDL's ") + (info.name ? info.name : "?") + " renderer" +
                  ((info.flags & SDL_RENDERER_SOFTWARE) ? " (software)" : ""));
    backend_ = std::make_unique<SdlDrawBackend>(renderer_, SDL_GetWindowPixelFormat(window_));
    // Sets the screen size and pointer scales now, since a resize event may not come before the
    // first frame.
    UpdateScreenSize();
    // Shown at once in the clear colour: a new window's content is undefined (black) until its first
    // frame, which comes only once the first scene is built.
    backend_->Clear(Renderer::clearColor());
    SDL_RenderPresent(renderer_);
    return true;
}

// Compares the renderer's output in pixels with the window's size in its own units, which differ
// on high-DPI displays. An 800-wide window with 1600 pixels gives a scale of 2, so a click at
// x=100 is reported at 200.
void WindowModule::UpdateScreenSize() {
    int w = 0, h = 0, ww = 0, wh = 0;
    // A failed query or an empty output keeps the last good size and scales.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    SDL_GetWindowSize(window_, &ww, &wh);
    Renderer::SetScreenSize(w, h);
    pointerScaleX_ = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
    pointerScaleY_ = wh > 0 ? static_cast<float>(h) / static_cast<float>(wh) : 1.0f;
}

void WindowModule::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // Minimising can also take the focus away, so SendPause may get the same value
                // twice in a row.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST: Application::SendPause(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SendPause(false); break;
                // SDL sends this for size changes made by the program as well as by the user.
                case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(); break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = Button(e.button.button);
            if (b < 0) break;
            float x = static_cast<float>(e.button.x) * pointerScaleX_, y = static_cast<float>(e.button.y) * pointerScaleY_;
            if (e.type == SDL_MOUSEBUTTONDOWN) Input::InjectPointerDown(x, y, b);
            else Input::InjectPointerUp(x, y, b);
            break;
        }
        case SDL_MOUSEMOTION:
            Input::InjectPointerMove(static_cast<float>(e.motion.x) * pointerScaleX_,
                                     static_cast<float>(e.motion.y) * pointerScaleY_);
            break;
        case SDL_MOUSEWHEEL: {
            // With flipped ("natural") scrolling SDL reports the amounts reversed; the sign is
            // turned back, so -0.5 becomes 0.5. The precise values keep the fractions that
            // touchpads send.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::InjectWheel(e.wheel.preciseX * flip, e.wheel.preciseY * flip);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat sends more key-downs while a key is held; dropping them gives Input one
            // down per press.
            if (e.key.repeat) break;
            KeyCode k = Key(e.key.keysym.sym);
            if (k == KeyCode::None) break;
            if (e.type == SDL_KEYDOWN) Input::InjectKeyDown(k);
            else Input::InjectKeyUp(k);
            break;
        }
        default: break;
    }
}

// Runs before the input module's step (it is added first), so this frame already sees these events.
void WindowModule::OnInput() {
    // Drains the whole queue, so a burst of events does not spread over several frames.
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void WindowModule::OnDraw() {
    // The camera's colour is copied on each draw, before the frame is built, so a change of camera
    // or colour shows in this frame.
    Renderer::SetClearColor(Camera::main()->backgroundColor);
    const DrawList& frame = Renderer::BuildFrame();
    backend_->DrawFrame(frame, Renderer::clearColor());
    SDL_RenderPresent(renderer_);
}

}  // namespace engine
