/*
 * Runs a real window module together with the input module and checks what the engine reports
 * after a frame. The tests put hand-made SDL events on SDL's queue with Push, run Frames, then
 * read static engine state: the Renderer's screen size, Input, and the Application's pause and
 * quit flags. That state outlives a single test, which is why TearDown sets the screen size again.
 */
#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/core/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/WindowModule.h"

namespace {

// The window on SDL's dummy video driver: a real window module, no display needed.
class WindowModuleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SDL reads this variable when its video part starts, so it must be set before Open; the 1
        // replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        window = std::make_shared<engine::WindowModule>();
        ASSERT_TRUE(window->Open("Plankora test", 270, 480));
        engine::Application::AddModule(window);
        engine::Application::AddModule(std::make_shared<engine::InputModule>());
    }
    void TearDown() override {
        // The fixture gives up its own reference first, so that it does not keep the window alive
        // through the application's teardown.
        window.reset();
        EngineTest::TearDown();
        engine::Renderer::SetScreenSize(540, 960);
    }
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
    std::shared_ptr<engine::WindowModule> window;
};

TEST_F(WindowModuleTest, ANewWindowShowsTheClearColourBeforeTheFirstFrame) {
    // What the window shows between opening and the first frame (the first scene still being built).
    Uint8 pixel[4] = {0, 0, 0, 0};
    // One pixel in the middle of the 270 x 480 window; the pitch of 4 is the byte length of that
    // single RGBA pixel.
    SDL_Rect spot{135, 240, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(window->renderer(), &spot, SDL_PIXELFORMAT_RGBA32, pixel, 4), 0) << SDL_GetError();
    const engine::Color clear = engine::Renderer::clearColor();
    EXPECT_NEAR(pixel[0], clear.r * 255, 1.5);
    EXPECT_NEAR(pixel[1], clear.g * 255, 1.5);
    EXPECT_NEAR(pixel[2], clear.b * 255, 1.5);
}

TEST_F(WindowModuleTest, ScreenSizeFollowsTheWindow) {
    EXPECT_EQ(engine::Renderer::screenWidth(), 270);
    EXPECT_EQ(engine::Renderer::screenHeight(), 480);
    SDL_SetWindowSize(window->window(), 360, 640);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 360;
    e.window.data2 = 640;
    Push(e);
    Frames(1);
    EXPECT_EQ(engine::Renderer::screenWidth(), 360);
    EXPECT_EQ(engine::Renderer::screenHeight(), 640);
}

TEST_F(WindowModuleTest, MouseAndKeysReachInputTheSameFrame) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;
    Push(e);
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    Push(k);
    // Press and release are both queued before this frame, yet the press is read after it and the
    // release after the next, so a quick click is not lost.
    Frames(1);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_EQ(engine::Input::mousePosition(), engine::Vector3(100, 200, 0));
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    Frames(1);
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
}

TEST_F(WindowModuleTest, FocusLossPausesAndCloseQuits) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    Frames(1);
    EXPECT_TRUE(engine::Application::isPaused());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(e);
    Frames(1);
    EXPECT_FALSE(engine::Application::isPaused());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frames(1);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(WindowModuleTest, FramesDrawThroughTheWindow) {
    auto* go = engine::GameObject::Create("Dot");
    go->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get("circle"));
    Frames(3);
    // Looks at the geometry recorded for the frame, not at pixels.
    EXPECT_GT(engine::Renderer::LastFrame().TriangleCount(), 0u);
}

}  // namespace
