/*
 * Starts a headless engine for each test, builds boards in code and plays them through the real
 * game scene. A board goes from MakeBoard through Load, which hands it to LevelManager as an
 * override and loads the scene. Taps then go straight to GamePlay, and time moves only when Frames
 * steps the engine.
 */
#include "BoardFixture.h"

#include <cmath>
#include <filesystem>

#include "board/GamePlay.h"
#include "board/GameScene.h"
#include "board/Hole.h"
#include "board/Iron.h"
#include "board/Level.h"
#include "board/LevelData.h"
#include "board/LevelManager.h"
#include "board/LevelPrefab.h"
#include "board/LoadDataAddressable.h"
#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

void BoardFixture::SetUp() {
    // The folder carries the test's name and is emptied first, so no test reads saves left by
    // another or by an earlier run.
    dataDir = testing::TempDir() + "plankora-board-" + testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dataDir);
    engine::EngineOptions options;
    options.app.headless = true;
    options.app.dataDir = dataDir;
    options.app.logToFile = false;
    ASSERT_TRUE(engine::StartEngine(options));
    engine::SceneManager::Register(GameScene::BUILD_INDEX, "Game", [] { GameScene::Build(); });
}

void BoardFixture::TearDown() {
    // The override and the registries are static and would otherwise reach the next test. The
    // override is dropped while the engine is still running.
    LevelManager::boardOverride.reset();
    engine::StopEngine();
    engine::SceneManager::ClearRegistry();
    LevelDataScriptable::Reset();
    Game::AssetManagement::LoadDataAddressable::Reset();
    std::filesystem::remove_all(dataDir);
}

BoardIronData BoardFixture::Bar(int id, engine::Vector2 a, engine::Vector2 b, int layer, const std::string& physics) {
    BoardIronData iron;
    iron.id = id;
    iron.position = (a + b) * 0.5f;
    iron.rotation = std::atan2(b.y - a.y, b.x - a.x) * engine::Mathf::Rad2Deg;
    iron.layer = layer;
    // Layers 0 to 8 map to Iron1 to Iron9, and 9 starts again at Iron1.
    iron.physicsLayer = physics.empty() ? "Iron" + std::to_string(layer % 9 + 1) : physics;
    // The outline is local to the plate's centre and runs counter-clockwise. For ends (-3, 4) and
    // (3, 4), half is 3: the right arc goes from (3, -1.1) over (4.1, 0) to (3, 1.1), and the left
    // arc closes the shape.
    float half = engine::Vector2::Distance(a, b) / 2, r = 1.1f;
    for (int i = 0; i <= 8; ++i) {
        float t = -engine::Mathf::PI / 2 + engine::Mathf::PI * static_cast<float>(i) / 8;
        iron.outline.push_back({half + r * std::cos(t), r * std::sin(t)});
    }
    for (int i = 0; i <= 8; ++i) {
        float t = engine::Mathf::PI / 2 + engine::Mathf::PI * static_cast<float>(i) / 8;
        iron.outline.push_back({-half + r * std::cos(t), r * std::sin(t)});
    }
    return iron;
}

BoardHoleData BoardFixture::HoleAt(int id, engine::Vector2 p, bool screw, bool ice) {
    BoardHoleData hole;
    hole.id = id;
    hole.position = p;
    hole.hasScrew = screw;
    hole.hasIce = ice;
    return hole;
}

BoardData BoardFixture::MakeBoard(std::vector<BoardHoleData> holes, std::vector<BoardIronData> irons) {
    BoardData board;
    board.name = "test.json";
    board.square.position = {0, 0.5f};
    board.square.outline = {{-8, -9.5f}, {8, -9.5f}, {8, 9.5f}, {-8, 9.5f}};
    board.bar.position = {0, -20};
    board.holes = std::move(holes);
    board.irons = std::move(irons);
    // Counted on the board's own list, because `irons` has been moved from by now.
    board.numberIron = static_cast<int>(board.irons.size());
    return board;
}

Level* BoardFixture::Load(const BoardData& board) {
    // Must be set before the scene loads, since the level is built from it. The result is null if
    // no level came up.
    LevelManager::boardOverride = LevelPrefab::Make(board);
    engine::SceneManager::LoadScene(GameScene::BUILD_INDEX);
    Frames(2);
    return Level::Instance.get();
}

void BoardFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Application::Step(1.0f / 60.0f);
}

Hole* BoardFixture::FindHole(int id) const {
    if (!Level::Instance) return nullptr;
    for (auto& hole : Level::Instance->holes)
        if (hole && hole->id == id) return hole.get();
    return nullptr;
}

Iron* BoardFixture::FindIron(int id) const {
    if (!Level::Instance) return nullptr;
    for (auto& iron : Level::Instance->irons)
        if (iron && iron->id == id) return iron.get();
    return nullptr;
}

void BoardFixture::TapAt(engine::Vector2 world) {
    GamePlay::instance->HandleTap(world);
    Frames(1);
}

void BoardFixture::Tap(int holeId) {
    Hole* hole = FindHole(holeId);
    // A failed assertion leaves only this helper, so Move would still go on to its second tap.
    ASSERT_NE(hole, nullptr) << "no hole " << holeId;
    TapAt(hole->transform()->position());
}

void BoardFixture::Move(int from, int to, int frames) {
    Tap(from);
    Tap(to);
    Frames(frames);
}
