/*
 * Writes the level lists into a scratch folder and holds them against the ones in the test assets,
 * first by the slot of single boards, then by the full text of four list files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/LevelData.h"
#include "engine/json/JsonRecord.h"
#include "support/BoardPlay.h"
#include "support/TempFolder.h"
#include "tools/levels/LevelCatalogue.h"

namespace {

using namespace levels;

std::filesystem::path ShippedLevels() { return std::filesystem::path(PLANKORA_TEST_ASSETS) / "levels"; }

}  // namespace

// The pipeline's step lists keep the hand-made obstacle boards in their step-1 slots, and the shipped
// lists are exactly what it writes: a catalogue run neither drops an obstacle board nor moves one.
TEST(LevelCatalogueTest, TheStepListsKeepTheObstacleBoardsWhereTheShippedListsHaveThem) {
    // An ASSERT that fails leaves the test before the clean-up at its end, so the folder is also
    // emptied here, before anything is written.
    std::string dir = TestOwnPath("plankora-catalogue-lists");
    std::filesystem::remove_all(dir);
    std::string error;
    ASSERT_TRUE(LevelCatalogue(dir).WriteLists(100, error)) << error;

    LevelDataScriptable step1;
    ASSERT_TRUE(engine::FromJsonText(ReadWholeFile(std::filesystem::path(dir) / "step1.json"), step1));
    // Must stop the test on a mismatch, since the loop below indexes up to slot 22 unchecked.
    ASSERT_EQ(step1.allLevels.size(), 100u);
    // Levels count from 1, so level 6 is allLevels[5]. The plain names (5, 16, 23) guard the
    // neighbours: a board shifted by one slot would push one of them out.
    const std::pair<int, const char*> expected[] = {
        {5, "step1_005.json"},          {6, "step1_06_keys.json"},       {8, "step1_08_extra_hole.json"},
        {12, "step1_12_bomb_timer.json"}, {14, "step1_14_ice_area.json"},  {15, "step1_15_bomb_move.json"},
        {16, "step1_016.json"},          {18, "step1_18_arena_lock.json"}, {22, "step1_22_ice_plate.json"},
        {23, "step1_023.json"}};
    for (auto [level, name] : expected) EXPECT_EQ(step1.allLevels[level - 1].level, name) << "level " << level;
    EXPECT_FALSE(LevelCatalogue::IsObstacleBoard(6, 2)) << "the hard step keeps its designed board";
    EXPECT_EQ(LevelCatalogue::BoardName(6, 2), "step2_006.json");

    for (const char* list : {"step1.json", "step2.json", "config_step1.json", "config_step2.json"})
        EXPECT_EQ(ReadWholeFile(std::filesystem::path(dir) / list), ReadWholeFile(ShippedLevels() / list)) << list;
    std::filesystem::remove_all(dir);
}
