#include <gtest/gtest.h>

#include "BoosterFixture.h"
#include "board/Flinker.h"
#include "board/Screw.h"
#include "board/Tutorial.h"

namespace {

// The move tutorial of level 1: the arrow, the flashing screw and the ring, following the player's taps.
class MoveTutorialTest : public BoosterFixture {
public:
    Tutorial* Guide() { return Level::Instance ? Level::Instance->GetComponent<Tutorial>() : nullptr; }
    static bool Flashing(Hole* hole) {
        return hole && hole->screw && hole->screw->flinker && hole->screw->flinker->enabled();
    }
    // The arrow sits above the hole and the ring, if asked, on it.
    void ExpectPointingAt(Hole* hole, bool ring) {
        Tutorial* guide = Guide();
        ASSERT_TRUE(guide && guide->currentArrow);
        EXPECT_TRUE(guide->currentArrow->activeSelf());
        const engine::Vector3 arrow = guide->currentArrow->transform()->position();
        const engine::Vector3 at = hole->transform()->position();
        EXPECT_NEAR(arrow.x, at.x, 0.01f) << hole->id;
        EXPECT_GT(arrow.y, at.y) << hole->id;
        EXPECT_EQ(static_cast<bool>(guide->currenStroke), ring) << hole->id;
        if (ring && guide->currenStroke) {
            EXPECT_NEAR(guide->currenStroke->transform()->position().x, at.x, 0.01f);
            EXPECT_NEAR(guide->currenStroke->transform()->position().y, at.y, 0.01f);
        }
    }
};

TEST_F(MoveTutorialTest, TheArrowFollowsLiftAndDropUntilTheFirstMove) {
    Play(0, false);
    Tutorial* guide = Guide();
    ASSERT_NE(guide, nullptr) << "level 1 carries the move tutorial";
    Hole* first = guide->FindHoleHasScrew();
    Hole* empty = guide->FindHoleHasNotScrew();
    ASSERT_TRUE(first && empty);
    ExpectPointingAt(first, false);
    EXPECT_TRUE(Flashing(first));
    EXPECT_TRUE(first->screw->flinker->isTut) << "in the tutorial colour";

    // Lifting another screw: the arrow goes to the first free hole; the lifted screw stops flashing,
    // the first one keeps on.
    Hole* other = nullptr;
    for (auto& hole : Level::Instance->holes)
        if (hole && hole->hasScrew && hole.get() != first && hole->screw->CanPullUp()) {
            other = hole.get();
            break;
        }
    ASSERT_NE(other, nullptr);
    TapHole(other->id);
    harness.Frames(2, DT);
    ASSERT_EQ(GamePlay::instance->currentScrew.get(), other->screw.get());
    EXPECT_FALSE(guide->isPullUp);
    ExpectPointingAt(empty, true);
    EXPECT_FALSE(Flashing(other));
    EXPECT_TRUE(Flashing(first));

    // Dropping it back: the arrow returns to the first screw.
    TapHole(other->id);
    harness.Advance(0.5f, DT);
    ASSERT_FALSE(GamePlay::instance->currentScrew);
    EXPECT_TRUE(guide->isPullUp);
    ExpectPointingAt(first, false);
    EXPECT_TRUE(Flashing(first));

    // The first move ends the guidance for good.
    MoveByTaps(FirstRecordedMove(), 1.0f);
    EXPECT_FALSE(guide->enabled());
    EXPECT_FALSE(guide->currentArrow && guide->currentArrow->activeSelf());
    EXPECT_FALSE(guide->currenStroke);
}

TEST_F(MoveTutorialTest, OnlyTheFirstBoardCarriesIt) {
    Play(1, false);
    EXPECT_EQ(Guide(), nullptr);
    Play(0, true);
    EXPECT_EQ(Guide(), nullptr);
}

}  // namespace
