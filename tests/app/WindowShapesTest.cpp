#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Hole.h"
#include "board/Level.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/DataManager.h"
#include "foundation/UserConfigManager.h"
#include "platform/AdStandInOverlay.h"
#include "platform/RemoteConfig.h"
#include "support/GameHarness.h"

namespace {

constexpr float DT = 1.0f / 20.0f;

struct Shape {
    int width, height;
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.width << "x" << shape.height; }

std::string Name(const testing::TestParamInfo<Shape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// A screen rectangle in pixels, y up (as RectTransform corners and EventSystem points).
struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box BoxOf(engine::GameObject* go) {
    engine::Canvas::ForceUpdateCanvases();
    auto corners = go->GetComponent<engine::RectTransform>()->GetWorldCorners();
    Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (auto c : corners) {
        b.x0 = std::min(b.x0, c.x), b.y0 = std::min(b.y0, c.y);
        b.x1 = std::max(b.x1, c.x), b.y1 = std::max(b.y1, c.y);
    }
    return b;
}

std::string PathOf(engine::GameObject* go) {
    std::string path;
    for (engine::Transform* t = go->transform(); t; t = t->parent())
        path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
    return path;
}

// Every shape of window a player may give the game: phone-like portraits, a narrow one, landscapes.
class WindowShapesTest : public testing::TestWithParam<Shape> {
protected:
    void Start(const std::string& scene) {
        GameHarness::Options options;
        options.width = GetParam().width;
        options.height = GetParam().height;
        harness.Start(scene, options);
        // The banner ad strip sits at the bottom of every scene but the loading screen.
        if (!platform::AdStandInOverlay::IsBannerShowing())
            platform::AdStandInOverlay::ShowBanner("test-banner", engine::Color(1, 1, 1, 1));
        harness.Advance(1.0f, DT);
        // The remote configuration is read on a worker thread: the level records (the step times) are
        // waited for, so no board starts behind the loading pill however busy the machine is.
        for (int i = 0; i < 400 && !(UserConfigManager::Instance && UserConfigManager::Instance->isGetData); ++i) {
            platform::RemoteConfig::DefaultInstance().WaitIdle(5);
            harness.Frames(1, DT);
        }
        ASSERT_TRUE(UserConfigManager::Instance && UserConfigManager::Instance->isGetData);
    }
    void TearDown() override { harness.Stop(); }

    Box Screen() const {
        return {0, 0, static_cast<float>(engine::Renderer::screenWidth()),
                static_cast<float>(engine::Renderer::screenHeight())};
    }
    // The banner's strip on screen.
    Box Banner() {
        engine::GameObject* strip = harness.Find("AdStandInBanner/Strip");
        EXPECT_NE(strip, nullptr);
        return strip ? BoxOf(strip) : Box{0, 0, 0, 0};
    }
    // Each shown button below `root`, wholly on screen, clear of the banner, and the topmost target at
    // its centre (a tap there clicks it). Returns how many were checked.
    int ExpectEveryButtonTappable(const std::string& root, const std::string& skip = "") {
        engine::GameObject* top = harness.Find(root);
        EXPECT_NE(top, nullptr) << root;
        if (!top) return 0;
        const Box screen = Screen(), banner = Banner();
        int checked = 0;
        for (engine::Button* button : top->GetComponentsInChildren<engine::Button>()) {
            const std::string path = PathOf(button->gameObject());
            if (!skip.empty() && path.find(skip) != std::string::npos) continue;
            if (!button->gameObject()->activeInHierarchy()) continue;
            ++checked;
            const Box b = BoxOf(button->gameObject());
            EXPECT_TRUE(b.x0 >= screen.x0 - 0.5f && b.x1 <= screen.x1 + 0.5f && b.y0 >= screen.y0 - 0.5f &&
                        b.y1 <= screen.y1 + 0.5f)
                << path << " leaves the screen";
            EXPECT_FALSE(b.Overlaps(banner)) << path << " is under the banner";
            // A button disabled for now (undo before any move) must still be where a tap reaches it.
            const bool interactable = button->interactable;
            button->interactable = true;
            EXPECT_EQ(harness.WhyNotClickable(button), "") << path;
            button->interactable = interactable;
        }
        return checked;
    }

    GameHarness harness;
};

TEST_P(WindowShapesTest, EveryHomeControlIsOnScreenAndTappable) {
    Start("Home");
    DataManager::instance->dataSaved.level = 5;  // the spin and its gauge show from here
    engine::SceneManager::LoadScene(1);
    harness.Advance(1.5f, DT);
    ASSERT_TRUE(harness.Find("HomeCanvas/FormHome/LeftColumn/Spin")->activeInHierarchy());
    EXPECT_GE(ExpectEveryButtonTappable("HomeCanvas/FormHome", "/Popups/"), 11);
    // The buttons of a side column keep one even gap between them, whichever are shown.
    for (const char* column : {"HomeCanvas/FormHome/LeftColumn", "HomeCanvas/FormHome/RightColumn"}) {
        std::vector<Box> shown;
        for (engine::Transform* t : harness.Find(column)->transform()->children()) {
            if (!t->gameObject()->activeInHierarchy()) continue;
            const Box holder = BoxOf(t->gameObject());
            shown.push_back(holder);
            // Nothing of a button (its face, caption or the spin's gauge) reaches into the gaps.
            for (const char* part : {"Lip", "Face", "Tag", "Gauge"}) {
                engine::Transform* p = t->Find(part);
                if (!p || !p->gameObject()->activeInHierarchy()) continue;
                const Box b = BoxOf(p->gameObject());
                EXPECT_TRUE(b.y0 >= holder.y0 - 0.5f && b.y1 <= holder.y1 + 0.5f)
                    << column << "/" << t->gameObject()->name << "/" << part << " sticks out of its button";
            }
        }
        ASSERT_GE(shown.size(), 3u) << column;
        const float gap = shown[0].y0 - shown[1].y1;
        EXPECT_GT(gap, 0) << column;
        for (size_t i = 1; i + 1 < shown.size(); ++i)
            EXPECT_NEAR(shown[i].y0 - shown[i + 1].y1, gap, 1) << column << " " << i;
    }
    ASSERT_TRUE(harness.Click("HomeCanvas/FormHome/TopBar/Settings"));
}

TEST_P(WindowShapesTest, TheWholeBoardShowsBetweenTheHudAndEveryControlIsTappable) {
    Start("Game");
    for (int level : {0, 1, 4}) {
        for (bool step2 : {false, true}) {
            SCOPED_TRACE(testing::Message() << "level index " << level << (step2 ? " step 2" : " step 1"));
            auto& save = DataManager::instance->dataSaved;
            save.level = level;
            save.indexLevel = level;
            save.isNextLevel = step2;
            engine::SceneManager::LoadScene(2);
            harness.Advance(step2 ? 3.5f : 1.0f, DT);  // past the step-2 warning
            // A board read on a worker shows behind a loading sign until it is in place.
            auto loading = [this] {
                engine::GameObject* sign = harness.Find("GameCanvas/HUD/Loading");
                return sign && sign->activeInHierarchy();
            };
            for (int i = 0; i < 200 && loading(); ++i) {
                platform::RemoteConfig::DefaultInstance().WaitIdle(0.01);
                harness.Frames(1, DT);
            }
            ASSERT_FALSE(loading()) << "the board never came";
            EXPECT_GE(ExpectEveryButtonTappable("GameCanvas/HUD"), 5);

            // The base plate wholly on screen, under no HUD piece; each screw free of the UI for taps.
            ASSERT_TRUE(Level::Instance && Level::Instance->squareRend);
            engine::Rect world = Level::Instance->squareRend->bounds();
            engine::Camera* camera = engine::Camera::main();
            engine::Vector3 a = camera->WorldToScreenPoint({world.xMin(), world.yMin(), 0});
            engine::Vector3 b = camera->WorldToScreenPoint({world.xMax(), world.yMax(), 0});
            const float h = static_cast<float>(engine::Renderer::screenHeight());
            const Box board{a.x, h - a.y, b.x, h - b.y};
            const Box screen = Screen();
            EXPECT_TRUE(board.x0 >= 0 && board.x1 <= screen.x1 && board.y0 >= 0 && board.y1 <= screen.y1)
                << "board " << board.x0 << "," << board.y0 << " .. " << board.x1 << "," << board.y1;
            EXPECT_FALSE(board.Overlaps(Banner()));
            for (const char* piece :
                 {"GameCanvas/HUD/TopBar", "GameCanvas/HUD/LevelBar/Caption", "GameCanvas/HUD/LevelBar/Timer",
                  "GameCanvas/HUD/Desc", "GameCanvas/HUD/Boosters"}) {
                engine::GameObject* go = harness.Find(piece);
                ASSERT_NE(go, nullptr) << piece;
                if (go->activeInHierarchy()) {
                    EXPECT_FALSE(BoxOf(go).Overlaps(board)) << piece << " covers the board";
                }
            }
            // The level caption sits over the middle of the board.
            const Box caption = BoxOf(harness.Find("GameCanvas/HUD/LevelBar/Caption"));
            EXPECT_NEAR((caption.x0 + caption.x1) / 2, (board.x0 + board.x1) / 2, 1);
            for (const auto& hole : Level::Instance->holes) {
                if (!hole->hasScrew) continue;
                engine::Vector3 p = camera->WorldToScreenPoint(hole->transform()->position());
                engine::GameObject* over = engine::EventSystem::Raycast({p.x, h - p.y});
                EXPECT_EQ(over, nullptr) << "UI over the screw at " << p.x << "," << p.y << ": "
                                         << (over ? over->name : std::string());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowShapesTest,
                         testing::Values(Shape{540, 960}, Shape{720, 1280}, Shape{432, 960}, Shape{1280, 720},
                                         Shape{1000, 600}),
                         Name);

}  // namespace
