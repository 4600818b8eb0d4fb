/*
 * Draws the running game into offscreen targets and checks the pixels themselves. The first two
 * tests settle a scene, then sample single points of a frame drawn afresh; the third plays from
 * the home screen to a won board and, after each step, compares a target that redraws in part with
 * one drawn whole. The harness drives the game throughout and is stopped when a test ends, failed
 * or not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/BoardReplay.h"
#include "board/Level.h"
#include "board/LevelManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlDrawBackend.h"
#include "engine/ui/Canvas.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "platform/AdStandInOverlay.h"
#include "support/BoardPlay.h"
#include "support/DifferingPixels.h"
#include "support/GameHarness.h"

namespace {

constexpr float DT = 1.0f / 20.0f;

// The frame as the player sees it now.
engine::Color PixelAt(int x, int y) {
    // Each call draws a whole frame to answer for one pixel. The target check is an EXPECT because
    // gtest's ASSERT cannot be used in a function that returns a value.
    engine::OffscreenTarget target(engine::Renderer::screenWidth(), engine::Renderer::screenHeight());
    EXPECT_TRUE(target.ok());
    target.Draw(engine::Renderer::BuildFrame(), engine::Color::black());
    return target.ColorAt(x, y);
}

// Runs from 0 for black to 3 for white, so the 1.5 used for the banner strip is half way.
float Brightness(engine::Color c) { return c.r + c.g + c.b; }

class SceneLookTest : public testing::Test {
protected:
    void TearDown() override { harness.Stop(); }
    GameHarness harness;
};

TEST_F(SceneLookTest, TheBackdropIsAGradientOfTheSkinColour) {
    harness.Start("Home");
    harness.Advance(1.0f, DT);
    const BgSkinData& skin =
        GameConfig::instance->bgDataScript.allBgSkins.at(DataManager::instance->dataSaved.currentBackgroundSkin);
    ASSERT_EQ(skin.patternType, BgPatternType::SOLID) << "the first skin is a plain colour";
    // The left edge of the home screen, clear of its buttons, high and low.
    const int h = engine::Renderer::screenHeight();
    // y counts down from the top: on a screen 1920 high the samples are at 240 and 1440.
    const engine::Color top = PixelAt(2, h / 8), bottom = PixelAt(2, h * 3 / 4);
    EXPECT_NEAR(top.r, skin.colorBG.r, 0.06f);
    EXPECT_NEAR(top.g, skin.colorBG.g, 0.06f);
    EXPECT_NEAR(top.b, skin.colorBG.b, 0.06f);
    EXPECT_LT(Brightness(bottom), Brightness(top) - 0.15f) << "darker towards the bottom";
    EXPECT_GT(bottom.r, bottom.b) << "of the same hue";
}

TEST_F(SceneLookTest, TheLoadingScreenCoversTheBanner) {
    harness.Start("Loading");
    if (!platform::AdStandInOverlay::IsBannerShowing())
        platform::AdStandInOverlay::ShowBanner("test-banner", engine::Color(1, 1, 1, 1));
    harness.Advance(0.6f, DT);
    ASSERT_TRUE(platform::AdStandInOverlay::IsBannerShowing());
    auto order = engine::Canvas::DrawnCanvases();
    // Place in the drawing order, where later means on top. A banner canvas that was missing would
    // yield the list's length, which no index exceeds, and fail the check.
    auto at = [&](const std::string& name) {
        return std::find_if(order.begin(), order.end(),
                            [&](engine::Canvas* c) { return c->gameObject()->name == name; }) -
               order.begin();
    };
    EXPECT_GT(at("LoadingCanvas"), at("AdStandInBanner")) << "drawn after the banner";
    // Where the banner's strip would show, the loading screen's dark backdrop shows.
    const engine::Color strip = PixelAt(engine::Renderer::screenWidth() / 2, engine::Renderer::screenHeight() - 10);
    EXPECT_LT(Brightness(strip), 1.5f);
}

// The window keeps its last frame and redraws only where the next one differs. Every frame from the
// home screen through Play, the step's start and a played board must still be, pixel for pixel, the
// frame drawn whole.
TEST_F(SceneLookTest, FramesRedrawnWhereTheyChangeAreTheWholeFrames) {
    GameHarness::Options options;
    options.width = 360;
    options.height = 640;
    harness.Start("Home", options);
    engine::OffscreenTarget kept(options.width, options.height);
    engine::OffscreenTarget whole(options.width, options.height, false);
    int frames = 0, partial = 0;
    auto step = [&](int count) {
        for (int i = 0; i < count; ++i) {
            engine::Application::Step(1.0f / 60.0f);
            const engine::DrawList& frame = engine::Renderer::BuildFrame();
            // Both targets get the same draw list: kept may reuse what it drew last time, while
            // whole, made with false, is the reference.
            kept.Draw(frame, engine::Renderer::clearColor());
            whole.Draw(frame, engine::Renderer::clearColor());
            // A failed ASSERT leaves just this lambda, not the test, so the tap loop asks
            // HasFatalFailure after stepping.
            ASSERT_EQ(DifferingPixels(kept, whole), 0)
                << "frame " << frames << " in " << engine::SceneManager::GetActiveScene().name();
            ++frames;
            partial += kept.backend().lastDrawnPixels() < options.width * options.height;
        }
    };
    step(60);
    ASSERT_TRUE(harness.Click("HomeCanvas/FormHome/PlayButton"));
    // Waits at most 240 frames for the fade and the load, and the assert below catches a scene
    // that did not arrive.
    for (int i = 0; i < 40 && engine::SceneManager::GetActiveScene().name() != "Game"; ++i) step(6);
    ASSERT_TRUE(Level::Instance);
    step(60);
    std::string error;
    auto taps = BoardReplay::ParseTaps(ReadBoardSolution(Level::Instance->boardName), error);
    ASSERT_TRUE(taps) << error;
    for (const auto& tap : *taps) {
        ASSERT_TRUE(BoardReplay::TapOnScreen(tap));
        // Ninety frames, 1.5 s, let a tap's moves play out before the next tap is made, and they
        // are compared as well.
        step(90);
        if (HasFatalFailure() || LevelManager::instance->isVictory) break;
    }
    EXPECT_TRUE(LevelManager::instance->isVictory);
    EXPECT_GT(partial, frames / 2) << "most frames are redrawn in part";
}

}  // namespace

