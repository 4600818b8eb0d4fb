#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"
#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/Iron.h"
#include "board/ItemArenaLockContronler.h"
#include "board/ItemArenaLockTriggerhandle.h"
#include "board/Level.h"
#include "board/Screw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

class ArenaLockTest : public BoardFixture {
protected:
    // Three bars stacked up, each on two screws, and one that stays (the step is not won); a 3-key lock over hole 7 at
    // the lower right; the trigger spans the board below the plates.
    void SetUp() override {
        BoardFixture::SetUp();
        BoardData board = MakeBoard(
            {HoleAt(1, {-5, 6}, true), HoleAt(2, {-1, 6}, true), HoleAt(3, {-5, 2}, true), HoleAt(4, {-1, 2}, true),
             HoleAt(5, {-5, -2}, true), HoleAt(6, {-1, -2}, true), HoleAt(7, {5, -6}, true), HoleAt(8, {5, 6}, false),
             HoleAt(9, {2, 8}, true), HoleAt(10, {6, 8}, true)},
            {Bar(1, {-5, 6}, {-1, 6}, 0), Bar(2, {-5, 2}, {-1, 2}, 1), Bar(3, {-5, -2}, {-1, -2}, 2),
             Bar(4, {2, 8}, {6, 8}, 3)});
        BoardArenaLockData lock;
        lock.position = {5, -6};
        lock.area = {{-1.5f, -1.5f}, {1.5f, -1.5f}, {1.5f, 1.5f}, {-1.5f, 1.5f}};
        lock.trigger = {0, -11};
        lock.triggerSize = {18, 1};
        lock.lockSprites = {"icon/lock", "icon/lock", "icon/lock"};
        board.arenaLocks = {lock};
        Load(board);
        this->lock = engine::FindObjectOfType<ItemArenaLockContronler>();
        ASSERT_NE(this->lock, nullptr);
    }
    void Drop(int ironId) {
        for (auto& pin : FindIron(ironId)->screws_holes) pin.hasScrew = false;
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    bool Open() const { return lock->rb2d->bodyType() == engine::RigidbodyType2D::Dynamic; }

    ItemArenaLockContronler* lock = nullptr;
};

TEST_F(ArenaLockTest, KeysRingThePadlockFacingIt) {
    ASSERT_EQ(lock->keys.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        engine::Vector3 at = lock->keys[k]->localPosition();
        float a = 2 * engine::Mathf::PI * static_cast<float>(k) / 3;
        EXPECT_NEAR(at.x, 0.55f * std::cos(a), 1e-4f);
        EXPECT_NEAR(at.y, 0.55f * std::sin(a), 1e-4f);
        float facing = lock->keys[k]->localEulerAngles().z;
        float want = std::atan2(-at.y, -at.x) * engine::Mathf::Rad2Deg;
        EXPECT_NEAR(std::fmod(facing - want + 720, 360), 0, 1e-2f);
    }
}

// The guarded area takes no taps until the third distinct falling plate has spent the last key.
TEST_F(ArenaLockTest, ThreeDistinctFallingPlatesOpenTheLockAndItsAreaTakesTapsAgain) {
    Seconds(1.1f);
    Tap(7);
    EXPECT_FALSE(GamePlay::instance->currentScrew) << "the lock covers hole 7";
    Frames(2);
    Drop(1);
    Seconds(1.5f);
    EXPECT_EQ(lock->m_CurrentNumberKey, 1);
    Drop(2);
    Seconds(1.5f);
    EXPECT_EQ(lock->m_CurrentNumberKey, 2);
    // The same plate leaving and entering again spends nothing more.
    auto* first = FindIron(1)->GetComponent<engine::PolygonCollider2D>();
    lock->handleTrigger->OnTriggerExit2D(first);
    lock->handleTrigger->OnTriggerEnter2D(first);
    EXPECT_EQ(lock->m_CurrentNumberKey, 2);
    EXPECT_FALSE(Open());
    Drop(3);
    for (int i = 0; i < 120 && lock->m_CurrentNumberKey < 3; ++i) Frames(1);
    ASSERT_EQ(lock->m_CurrentNumberKey, 3);
    Seconds(1.4f);
    EXPECT_FALSE(Open()) << "the last key is still sliding";
    Seconds(0.7f);
    EXPECT_TRUE(Open());
    Seconds(1);
    EXPECT_LT(lock->transform()->position().y, -9) << "the lock falls away";
    Tap(7);
    EXPECT_TRUE(GamePlay::instance->currentScrew);
}

TEST_F(ArenaLockTest, PlatesInTheFirstSecondOrPinnedSpendNothing) {
    Drop(1);
    Frames(2);
    auto* falling = FindIron(1)->GetComponent<engine::PolygonCollider2D>();
    lock->handleTrigger->OnTriggerEnter2D(falling);  // during the first second
    EXPECT_EQ(lock->m_CurrentNumberKey, 0);
    EXPECT_TRUE(lock->handleTrigger->TriggerObj.empty());
    Seconds(1.1f);
    auto* pinned = FindIron(2)->GetComponent<engine::PolygonCollider2D>();
    lock->handleTrigger->OnTriggerEnter2D(pinned);  // ready, but the plate is pinned in place
    EXPECT_EQ(lock->m_CurrentNumberKey, 0);
    // The plate that fell in the first second still counts when it really passes.
    for (int i = 0; i < 240 && lock->m_CurrentNumberKey == 0; ++i) Frames(1);
    EXPECT_EQ(lock->m_CurrentNumberKey, 1);
}
