/*
 * Events injected into Input are queued, and these tests pin down when they show: the next frame's
 * input step applies them, and the getters then report held state and one-frame edges. Each test
 * injects, runs Frames(n) and reads the getters, so the order of injections and frames decides the
 * result. Input is reached through static calls, which is why shutdown has to drop what is still
 * queued.
 */
#include "engine/core/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"

namespace {

using engine::Input;
using engine::KeyCode;

class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Added after the base set-up and before any frame runs, the same order the shutdown test
        // repeats after its own Init.
        engine::Application::AddModule(std::make_shared<engine::InputModule>());
    }
};

TEST_F(InputTest, InjectedTapIsDownForExactlyOneFrameThenUp) {
    Input::InjectPointerDown(120, 300);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));  // applied at the next frame's input step
    // Down and up are queued in the same frame, yet the first frame must show only the press and
    // the second the release, or code that polls once a frame would not see a quick tap.
    Input::InjectPointerUp(120, 300);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(120, 300, 0));
    EXPECT_EQ(Input::touchCount(), 1);
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, HeldPointerMovesAndOtherButtonsStayApart) {
    Input::InjectPointerDown(10, 10);
    Frames(1);
    Input::InjectPointerMove(50, 60);
    Frames(3);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(50, 60, 0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(7));  // out of range is simply false
    Input::InjectPointerDown(50, 60);        // a second down while held is no new press
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, KeysAndWheelLastOneFrame) {
    Input::InjectKeyDown(KeyCode::Escape);
    Input::InjectWheel(0, -2);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::mouseScrollDelta(), engine::Vector2(0, -2));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::mouseScrollDelta(), engine::Vector2(0, 0));
    Input::InjectKeyUp(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, PauseReleasesAHeldPointer) {
    Input::InjectPointerDown(10, 10);
    Frames(1);
    // Pause and resume happen with no frame between them, so the release has to be kept until the
    // next frame reports it.
    engine::Application::SendPause(true);
    engine::Application::SendPause(false);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, ShutdownDropsQueuedEvents) {
    Input::InjectPointerDown(10, 10);
    // The press is still queued here because no frame has run; if it outlived the restart, the
    // first frame below would report it.
    engine::Application::Shutdown();
    engine::AppConfig config;
    config.dataDir = dataFolder->path();
    config.logToFile = false;
    engine::Application::Init(config);
    engine::Application::AddModule(std::make_shared<engine::InputModule>());
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

}  // namespace
