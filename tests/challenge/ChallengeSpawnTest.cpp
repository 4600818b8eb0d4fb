/*
 * Turns small pictures into challenge boards with the authoring tool and checks the holes, the
 * palette, the level's placement and the template written to disk. Picture saves a PNG, PlaceTool
 * loads it into a hand-built tool scene, and the buttons of the tool's UI then build or clear the
 * board. Every pixel gets a sample hole in the grid, but only visible pixels become holes of the
 * level. The last test goes through the command-line path instead, from picture to JSON and back
 * through the game's parser. The camera test stands apart and needs no picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "challenge/ChallengeHole.h"
#include "challenge/ChallengeLevel.h"
#include "challenge/ChallengePieces.h"
#include "challenge/authoring/ChallengeBoardTool.h"
#include "challenge/authoring/ChallengeSampleHole.h"
#include "challenge/authoring/ChallengeSpawn.h"
#include "challenge/authoring/ChallengeSpawnUI.h"
#include "challenge/authoring/SpawnCamControl.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/core/Transform.h"
#include "engine/render/PixelImage.h"
#include "foundation/GameManagerFixture.h"

namespace {

// Colours are packed as red, green, blue, alpha from the highest byte to the lowest, so the last
// two digits are the alpha. CLEAR has alpha 0 and gives no hole.
constexpr uint32_t RED = 0xE23B3BFFu;
constexpr uint32_t BLUE = 0x3A7BD5FFu;
constexpr uint32_t CLEAR = 0x00000000u;

class ChallengeSpawnTest : public GameManagerTest {
protected:
    // A picture given row by row from the top, as it is drawn.
    std::string Picture(const std::string& name, int width, int height, std::vector<uint32_t> pixels) {
        engine::TextureData image;
        image.width = width;
        image.height = height;
        // The list must hold width x height values, starting with the top row. The tool numbers
        // holes from the bottom row, so the first pixel given here is not the first hole.
        image.pixels = std::move(pixels);
        const std::string path = root + "/" + name + ".png";
        EXPECT_TRUE(engine::PixelImage::SavePng(image, path));
        return path;
    }

    // The tool's scene, as ChallengeBoardTool builds it, kept for the test to look at.
    void PlaceTool(const std::string& picture) {
        auto image = engine::PixelImage::Load(picture);
        ASSERT_TRUE(image);
        engine::GameObject* tool = engine::GameObject::Create("Tool");
        samples = engine::GameObject::Create("SampleHolder", tool->transform());
        level = engine::GameObject::Create("Level", tool->transform())->AddComponent<ChallengeLevel>();
        spawn = tool->AddComponent<ChallengeSpawn>();
        spawn->pixelArt = *image;
        // The tool and its UI have to share the same objects: the sample holder is given to both,
        // and the level serves both as the parent of the holes and as the component that lists
        // them.
        spawn->sampleHolder = samples->transform();
        spawn->levelHoler = level->transform();
        spawn->challengeHole = ChallengePieces::HoleTemplate();
        spawn->challengeSampleHole = ChallengePieces::SampleHoleTemplate();
        spawn->currentChallengeLevel = level;
        ui = tool->AddComponent<ChallengeSpawnUI>();
        ui->sampleHolder = samples;
    }
    int SampleHolesInScene() { return static_cast<int>(engine::FindObjectsOfType<ChallengeSampleHole>(true).size()); }

    // Plain pointers into the scene, set by PlaceTool; they stay null in tests that do not call
    // it.
    engine::GameObject* samples = nullptr;
    ChallengeLevel* level = nullptr;
    ChallengeSpawn* spawn = nullptr;
    ChallengeSpawnUI* ui = nullptr;
};

// Red bottom-left, blue elsewhere: holes run from the bottom row up, each row left to right, and the
// colours are numbered by first appearance, not by how often they occur.
TEST_F(ChallengeSpawnTest, ATwoByTwoPictureGivesFourHolesInPixelOrder) {
    // Drawn from the top, this is a blue row above red and blue. Read from the bottom up it
    // becomes red, blue, blue, blue, hence the indices 0, 1, 1, 1 with red first in the palette
    // although blue is more frequent.
    PlaceTool(Picture("two", 2, 2, {BLUE, BLUE, RED, BLUE}));
    ui->Spawn();
    ASSERT_EQ(spawn->allChallengeHoles.size(), 4u);
    ASSERT_EQ(level->allChallengeHoles.size(), 4u);
    EXPECT_EQ(spawn->allPixelColor, (std::vector<uint32_t>{RED, BLUE}));
    const int ids[] = {0, 1, 1, 1};
    // Columns are 1.36 apart and rows 1.39. These are world positions, so placing the level's root
    // over the grid must not shift the holes.
    const engine::Vector2 places[] = {{0, 0}, {1.36f, 0}, {0, 1.39f}, {1.36f, 1.39f}};
    for (size_t k = 0; k < 4; ++k) {
        ChallengeHole* hole = level->allChallengeHoles[k].get();
        EXPECT_EQ(hole->holeTypeId, ids[k]) << k;
        EXPECT_EQ(hole->gameObject()->name, "Hole_" + std::to_string(ids[k]));
        EXPECT_NEAR(hole->transform()->position().x, places[k].x, 1e-4f) << k;
        EXPECT_NEAR(hole->transform()->position().y, places[k].y, 1e-4f) << k;
        // The two lists run in step here only because every pixel is visible; a clear pixel has a
        // sample hole but no hole.
        EXPECT_EQ(spawn->allChallengeSampleHole[k]->currentHole.get(), hole);
    }
    EXPECT_EQ(engine::Color::FromRGBA(RED), level->allChallengeHoles[0]->currentColor);
    // The level is centred over the grid and sized for the camera.
    EXPECT_NEAR(level->transform()->position().x, 0.68f, 1e-4f);
    // With two columns x is half of one 1.36 step, 0.68; with two rows y is 1.39.
    EXPECT_NEAR(level->transform()->position().y, 1.39f, 1e-4f);
    // The width is 1.4 per column, so two columns give 2.8.
    EXPECT_FLOAT_EQ(level->widthCount, 2.8f);
}

TEST_F(ChallengeSpawnTest, ColoursThatDifferInOneComponentOrOnlyInAlphaAreDifferentEntries) {
    // Adding 0x100 raises blue from 3B to 3C, and taking off 0x7F lowers alpha from FF to 80.
    // Neither may be merged with RED, while the fourth pixel, an exact repeat, reuses index 0.
    PlaceTool(Picture("close", 4, 1, {RED, RED + 0x100u, RED - 0x7Fu, RED}));
    ui->Spawn();
    EXPECT_EQ(spawn->allPixelColor.size(), 3u);
    ASSERT_EQ(level->allChallengeHoles.size(), 4u);
    EXPECT_EQ(level->allChallengeHoles[3]->holeTypeId, 0);
}

TEST_F(ChallengeSpawnTest, ATransparentPictureGivesNoHoleButTheGridAndTheLevelAreStillSet) {
    PlaceTool(Picture("clear", 3, 2, std::vector<uint32_t>(6, CLEAR)));
    ui->Spawn();
    EXPECT_TRUE(spawn->allChallengeHoles.empty());
    EXPECT_TRUE(spawn->allPixelColor.empty());
    // The grid follows the picture's size, 3 x 2, whatever the pixels hold. The level's place and
    // width come from that size too: x is half of two 1.36 steps, and the width is 3 x 1.4 = 4.2.
    EXPECT_EQ(spawn->allChallengeSampleHole.size(), 6u);
    EXPECT_NEAR(level->transform()->position().x, 1.36f, 1e-4f);
    EXPECT_NEAR(level->transform()->position().y, 1.39f, 1e-4f);
    EXPECT_FLOAT_EQ(level->widthCount, 4.2f);
}

TEST_F(ChallengeSpawnTest, BuildingTwiceLeavesOneGridAndAFreshPalette) {
    PlaceTool(Picture("twice", 2, 2, {BLUE, BLUE, RED, BLUE}));
    ui->Spawn();
    ui->Spawn();
    Frames(1);  // destroyed objects go at the end of the frame
    EXPECT_EQ(SampleHolesInScene(), 4);
    EXPECT_EQ(level->allChallengeHoles.size(), 4u);
    // The second build starts from an empty palette; appending to the old one would have changed
    // the list or the numbering.
    EXPECT_EQ(spawn->allPixelColor, (std::vector<uint32_t>{RED, BLUE}));
    // Searches the whole scene and not the level's list, so holes of the first build that were
    // dropped from the list but never destroyed would be found.
    EXPECT_EQ(static_cast<int>(engine::FindObjectsOfType<ChallengeHole>(true).size()), 4);

    ui->Clear();
    Frames(1);
    EXPECT_TRUE(spawn->allPixelColor.empty());
    EXPECT_TRUE(level->allChallengeHoles.empty());
    EXPECT_EQ(SampleHolesInScene(), 4) << "clearing keeps the grid";
    // Each press switches the grid's visibility, so two presses bring it back.
    ui->Sample();
    EXPECT_FALSE(samples->activeSelf());
    ui->Sample();
    EXPECT_TRUE(samples->activeSelf());
}

// Dragging pans so the picture follows the pointer; the wheel zooms without a limit.
TEST_F(ChallengeSpawnTest, TheToolsCameraPansWithTheDragAndZoomsWithTheWheel) {
    engine::Renderer::SetScreenSize(1080, 1920);
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The full height is 20 units on 1920 pixels, which gives the 96 pixels per unit used below.
    camera->orthographicSize = 10;  // 96 pixels per unit
    auto* control = cameraObject->AddComponent<SpawnCamControl>();
    control->mainCam = camera;
    control->zoom = 2;
    Frames(1);
    const engine::Vector3 grabbed = camera->ScreenToWorldPoint({540, 960, 0});
    engine::Input::InjectPointerDown(540, 960);
    // The press, the move and the release each get their own frame, so the camera control sees a
    // drag and not just its end state.
    Frames(1);
    engine::Input::InjectPointerMove(540 + 192, 960);
    Frames(1);
    engine::Input::InjectPointerUp(540 + 192, 960);
    Frames(1);
    // The pointer moves 192 pixels to the right, which is 2 units, so the camera has to move 2
    // units to the left.
    EXPECT_NEAR(camera->transform()->position().x, -2, 1e-3f);
    EXPECT_NEAR(camera->ScreenToWorldPoint({540 + 192, 960, 0}).x, grabbed.x, 1e-3f) << "the grabbed point stays under the pointer";
    engine::Input::InjectWheel(0, 3);
    Frames(1);
    // The size drops by wheel steps times zoom: 10 - 3 x 2 = 4, and then 4 - 5 x 2 = -6.
    EXPECT_NEAR(camera->orthographicSize, 4, 1e-4f);
    engine::Input::InjectWheel(0, 5);
    Frames(1);
    EXPECT_NEAR(camera->orthographicSize, -6, 1e-4f) << "no limit";
}

// The command-line tool's run: a playable picture gives a template the game loads, a picture that
// cannot be played writes nothing.
TEST_F(ChallengeSpawnTest, TheToolWritesTheTemplateOrRefusesThePicture) {
    Frames(1);
    const std::string out = root + "/board.json";
    ChallengeBoardTool::Result written =
        ChallengeBoardTool::Write(Picture("two", 2, 2, {BLUE, BLUE, RED, BLUE}), out, "challenge_name_two");
    ASSERT_TRUE(written.board) << written.error;
    // The file is read back with the parser for board templates, so the test covers what is on
    // disk and not only the result in memory.
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    ChallengeBoardFile::Parsed parsed = ChallengeBoardFile::Parse(text.str(), "board.json");
    ASSERT_TRUE(parsed.board) << parsed.error;
    EXPECT_EQ(parsed.board->challengeName, "challenge_name_two");
    ASSERT_EQ(parsed.board->holes.size(), 4u);
    // Places are relative to the level's root, which sits over the grid's middle.
    EXPECT_NEAR(parsed.board->holes[0].position.x, -0.68f, 1e-3f);
    // Hole 0 lies at the world origin and the root at (0.68, 1.39), so its stored place is the
    // negative of the root's.
    EXPECT_NEAR(parsed.board->holes[0].position.y, -1.39f, 1e-3f);
    EXPECT_EQ(parsed.board->holes[0].holeTypeId, 0);
    EXPECT_EQ(parsed.board->holes[3].holeTypeId, 1);

    struct Case {
        const char* name;
        int width, height;
        std::vector<uint32_t> pixels;
    };
    // The pictures give no hole, a single hole, and four holes of one colour.
    const Case refused[] = {{"transparent", 2, 2, {CLEAR, CLEAR, CLEAR, CLEAR}},
                            {"one pixel", 2, 2, {CLEAR, RED, CLEAR, CLEAR}},
                            {"one colour", 2, 2, {BLUE, BLUE, BLUE, BLUE}}};
    for (const Case& c : refused) {
        // Each case has its own target, so a file wrongly written for one picture cannot affect
        // the check of the next.
        const std::string target = root + "/" + std::string(c.name) + ".json";
        ChallengeBoardTool::Result result = ChallengeBoardTool::Write(Picture(c.name, c.width, c.height, c.pixels), target, "x");
        EXPECT_FALSE(result.board) << c.name;
        EXPECT_FALSE(result.error.empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(target)) << c.name;
    }
    ChallengeBoardTool::Result missing = ChallengeBoardTool::Build(root + "/nothing.png", "x");
    EXPECT_FALSE(missing.board);
    // Only this part of the message is fixed; the rest of the wording may change.
    EXPECT_NE(missing.error.find("cannot read"), std::string::npos);
}

}  // namespace
