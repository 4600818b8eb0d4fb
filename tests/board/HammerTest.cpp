/*
 * Loads small boards through BoardFixture, triggers the burn and the hammer through Level, then
 * steps frames and reads the plates, the booster flag and the save record. Level picks the plates
 * to burn. CheckHammer takes the purchase flag from BoosterManager and starts the fire, and the
 * win count in LevelManager drops only once the burn has finished. These singletons are shared
 * state, so a test sets the flag after loading its board and just before the call that consumes
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"
#include "board/BoosterHammerManager.h"
#include "board/FireballControl.h"
#include "board/Iron.h"
#include "board/Level.h"
#include "board/LevelManager.h"
#include "board/RangeCheckIron.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/BurningEffect.h"
#include "foundation/BoosterManager.h"
#include "foundation/DataManager.h"

class HammerTest : public BoardFixture {
protected:
    // Keeps the order of listIronBurn, so comparing the result checks the order of picking as well
    // as the choice.
    std::vector<int> BurnIds() {
        std::vector<int> ids;
        for (auto& iron : Level::Instance->listIronBurn) ids.push_back(iron->id);
        return ids;
    }
    // Counts sixty frames to a second. Adding a half before the cast rounds to the nearest frame,
    // so a product just under a whole number does not lose one: 0.3 s gives 18 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};

// The top layer whole, then the plates below that nothing above covers, down to five in all.
TEST_F(HammerTest, TheBurnPicksTheTopLayerThenUncoveredPlatesBelow) {
    // Each bar's ends sit on holes with screws, so the plates stay put while the choice is made.
    // Plate 3 runs down x = -4 from 8 to 3 and crosses plate 1 at y = 6, which is what makes it
    // covered.
    BoardData board =
        MakeBoard({HoleAt(1, {-6, 6}, true), HoleAt(2, {-2, 6}, true), HoleAt(3, {2, 6}, true), HoleAt(4, {6, 6}, true),
                   HoleAt(5, {-6, 0}, true), HoleAt(6, {-2, 0}, true), HoleAt(7, {-6, -4}, true),
                   HoleAt(8, {-2, -4}, true), HoleAt(9, {2, -4}, true), HoleAt(10, {6, -4}, true)},
                  {Bar(1, {-6, 6}, {-2, 6}, 3, "Iron4"),    // top
                   Bar(2, {2, 6}, {6, 6}, 2, "Iron3"),      // below, uncovered
                   Bar(3, {-4, 8}, {-4, 3}, 2, "Iron3"),    // below, under plate 1
                   Bar(4, {-6, 0}, {-2, 0}, 1, "Iron2"),    // uncovered (plate 3 ends above it)
                   Bar(5, {-6, -4}, {-2, -4}, 0, "Iron1"),  // uncovered
                   Bar(6, {2, -4}, {6, -4}, 0, "Iron1"),    // uncovered, the sixth: beyond five
                   Bar(7, {2, -6}, {2, -2}, 0, "Iron1")});  // never reached
    // Holes 11 and 12 are the ends of plate 3, and 13 and 14 the ends of plate 7.
    board.holes.push_back(HoleAt(11, {-4, 8}, true));
    board.holes.push_back(HoleAt(12, {-4, 3}, true));
    board.holes.push_back(HoleAt(13, {2, -6}, true));
    board.holes.push_back(HoleAt(14, {2, -2}, true));
    Load(board);
    Level::Instance->GetBurningIron();
    // Plate 1 fills the top layer alone, plate 3 is skipped as covered, and 2, 4, 5 and 6 bring
    // the count to five, so the search ends before plate 7.
    EXPECT_EQ(BurnIds(), (std::vector<int>{1, 2, 4, 5, 6}));
    // The answer lists the layers above the given one, highest first. Nothing is above Iron9, so
    // it gets itself, and a name outside the plate layers gets all nine.
    EXPECT_EQ(Level::CoveringLayers("Iron9"), std::vector<std::string>{"Iron9"});
    EXPECT_EQ(Level::CoveringLayers("Iron7"), (std::vector<std::string>{"Iron9", "Iron8"}));
    EXPECT_EQ(Level::CoveringLayers("Other").size(), 9u);
    EXPECT_EQ(Level::LayerColorHex("Iron4"), "#7B8ADF");
    EXPECT_EQ(Level::LayerColorHex("Screw"), "#CB7949");
}

// Mended: the burned plate counts as fallen, so burning the last plate wins the step.
TEST_F(HammerTest, TheStartingBombBurnsAPlateThatCountsTowardsTheWin) {
    Load(MakeBoard({HoleAt(1, {-3, 4}, true), HoleAt(2, {3, 4}, true), HoleAt(3, {0, -6}, false)},
                   {Bar(1, {-3, 4}, {3, 4}, 0)}));
    // The fire starts hidden, so finding it active later shows that the burn sequence switched it
    // on.
    engine::GameObject* fire = engine::GameObject::Create("Fire");
    fire->SetActive(false);
    EXPECT_EQ(Level::Instance->CheckHammer(fire), nullptr) << "not bought";
    BoosterManager::GetInstance().hammerBooster = true;
    Iron* burned = Level::Instance->CheckHammer(fire);
    ASSERT_EQ(burned, FindIron(1));
    // The flag is cleared by the call that uses it, so one purchase burns one plate.
    EXPECT_FALSE(BoosterManager::GetInstance().hammerBooster);
    EXPECT_NE(burned->GetComponent<engine::BurningEffect>(), nullptr);
    EXPECT_NE(fire->GetComponent<FireballControl>(), nullptr);
    // After 36 frames the fire shows but the plate still counts: objectLeft stays at 1 until the
    // burn is over.
    Seconds(0.6f);
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_EQ(LevelManager::instance->objectLeft, 1);
    EXPECT_FALSE(Level::Instance->irons.empty());
    // Stops at the first frame without plates. The cap of 200 frames makes a burn that never ends
    // fail below instead of hanging the test.
    for (int i = 0; i < 200 && !Level::Instance->irons.empty(); ++i) Frames(1);
    EXPECT_TRUE(Level::Instance->irons.empty());
    EXPECT_EQ(LevelManager::instance->objectLeft, 0);
    EXPECT_TRUE(RangeCheckIron::Instance()->IsWin());
}

// Mended: with nothing to burn the bomb is not spent: its silver ticket comes back.
TEST_F(HammerTest, AStartingBombWithNothingToBurnGivesItsTicketBack) {
    Load(MakeBoard({HoleAt(1, {-3, 4}, true), HoleAt(2, {3, 4}, true)}, {Bar(1, {-3, 4}, {3, 4}, 0)}));
    DataManager::Data* save = DataManager::Record();
    ASSERT_NE(save, nullptr);
    // Both counters are read beforehand because the checks compare changes, not absolute values.
    int tickets = save->silverTicket;
    int spent = save->fbSumBoosterStartingBomb;
    // Emptying the list after loading leaves the booster bought but without a plate to choose.
    Level::Instance->irons.clear();
    BoosterManager::GetInstance().hammerBooster = true;
    EXPECT_EQ(Level::Instance->CheckHammer(nullptr), nullptr);
    EXPECT_FALSE(BoosterManager::GetInstance().hammerBooster);
    // The test never takes a ticket itself, so the refund shows as one more than before. The count
    // of bombs used must not move.
    EXPECT_EQ(save->silverTicket, tickets + 1);
    EXPECT_EQ(save->fbSumBoosterStartingBomb, spent);
}

// The hammer flies in for 1.6 s, strikes about 0.43 s later and blasts the swinging plate.
TEST_F(HammerTest, TheHammerStrikesAndBlastsLoosePlates) {
    Load(MakeBoard({HoleAt(1, {-3, 4}, true), HoleAt(2, {3, 4}, true), HoleAt(3, {0, -6}, false),
                    HoleAt(4, {-6, -8.5f}, true), HoleAt(5, {6, -8.5f}, true)},
                   {Bar(1, {-3, 4}, {3, 4}, 0), Bar(2, {-6, -8.5f}, {6, -8.5f}, 1)}));
    // Moving the screw from hole 2 to the empty hole 3 leaves plate 1 held by hole 1 alone, so its
    // body turns dynamic. Plate 2 keeps both screws.
    Move(2, 3, 10);
    Iron* swinging = FindIron(1);
    ASSERT_EQ(swinging->rb->bodyType(), engine::RigidbodyType2D::Dynamic);
    Seconds(8);  // it settles hanging from hole 1
    // The plate must be nearly still first, or its own swing could pass for the blast.
    ASSERT_LT(std::abs(swinging->rb->angularVelocity()), 5.0f);
    Level::Instance->UserBoosterHammer();
    ASSERT_NE(BoosterHammerManager::Intance, nullptr);
    // The strike is due at about 1.6 + 0.43 = 2.03 s. At 1.9 s the plate is still calm, and at 2.2
    // s it must be spinning.
    Seconds(1.9f);
    EXPECT_LT(std::abs(swinging->rb->angularVelocity()), 5.0f);
    Seconds(0.3f);
    EXPECT_GT(std::abs(swinging->rb->angularVelocity()), 20.0f);
    EXPECT_EQ(FindIron(2)->rb->bodyType(), engine::RigidbodyType2D::Static) << "a pinned plate is not loose";
}
