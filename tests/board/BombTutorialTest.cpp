/*
 * Follows the one-time bomb tutorial from the moment a board opens until the player's first move.
 * Loading the board clears the saved flag, blocks the screen and pauses the game; a warning popup
 * and then a pointing arrow follow on a timer. The popup is a fake plugged in before loading, and
 * the screen outlives board loads, so its counters and blocked flag carry over from one board to
 * the next. The tests step through the timed stages and also cover a popup that refuses to open
 * and a player who has already had the tutorial.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/Flinker.h"
#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/IBombWarningPopup.h"
#include "board/IFormGame.h"
#include "board/Level.h"
#include "board/Screw.h"
#include "board/TutorialItemBombControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/DataManager.h"
#include "foundation/Seam.h"

namespace {

class TutorialScreen : public engine::Component, public IFormGame {
public:
    bool blocked = false;
    int pauses = 0, resumes = 0;
    void Awake() override { IFormGame::Register(this); }
    void OnDestroy() override { IFormGame::Unregister(this); }
    bool IsBlockPlay() const override { return blocked; }
    void SetBlockPlay(bool value) override { blocked = value; }
    void PauseGame() override { ++pauses; }
    void ResumeGame() override { ++resumes; }
    void OpenPopupWin() override {}
    void OpenPopupWinEasy() override {}
    void OpenPopupLose() override {}
    void OpenPopupLoseByBomb(engine::GameObject*) override {}
    void SetupTicketStatus() override {}
    void CheckRemainSkipAdsTime() override {}
    void OpenExtraHoleOffer(bool) override {}
    void RemoveScrew() override {}
    int GetTimePlayHard() override { return 0; }
};

// The opens flag decides the answer given to the tutorial. The request is counted even when
// refused, so a test can tell a failed popup from one that was never asked for.
struct FakeWarning : IBombWarningPopup {
    bool opens = true;
    int shown = 0;
    bool ShowBombWarning() override {
        ++shown;
        return opens;
    }
};

}  // namespace

class BombTutorialTest : public BoardFixture {
protected:
    void TearDown() override {
        // Unplugged before the base tears the board down, because the fake is a member of this
        // fixture and the seam must not keep pointing at it afterwards.
        Seam<IBombWarningPopup>::Unplug(&warning);
        BoardFixture::TearDown();
    }
    void LoadTutorialBoard() {
        Seam<IBombWarningPopup>::Plug(&warning);
        BoardData board = MakeBoard(
            {HoleAt(1, {-3, 4}, true), HoleAt(2, {3, 4}, true), HoleAt(3, {0, -6}, false), HoleAt(4, {-6, -6}, false)},
            {Bar(1, {-3, 4}, {3, 4}, 0)});
        BoardBombData bomb;
        bomb.position = {5, -4};
        // Long enough that the bomb cannot run out during the few seconds these tests take.
        bomb.maxTimeAlive = 200;
        board.bombs = {bomb};
        board.tutorial = BoardTutorialData{"bomb", 2};
        LevelManagerLoad(board);
    }
    void LevelManagerLoad(const BoardData& board) {
        // Created once and kept across loads, so a test may load a second board without
        // registering a second screen.
        if (!screen) {
            // The game screen is there before the board starts.
            engine::GameObject* go = engine::GameObject::Create("Screen");
            engine::DontDestroyOnLoad(go);
            screen = go->AddComponent<TutorialScreen>();
        }
        Load(board);
        tutorial = engine::FindObjectOfType<TutorialItemBombControl>(true);
        ASSERT_NE(tutorial, nullptr);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    engine::Vector3 ArrowAt() const { return tutorial->arrowObj->transform()->position(); }

    FakeWarning warning;
    TutorialScreen* screen = nullptr;
    TutorialItemBombControl* tutorial = nullptr;
};

// The board stops, the warning opens, the arrow points at the screw to lift and then at the first free
// hole, and the first move ends the guidance; it runs once per player.
TEST_F(BombTutorialTest, StopsOpensTheWarningAndGuidesTheFirstMove) {
    LoadTutorialBoard();
    EXPECT_FALSE(DataManager::Record()->canShowTutBombArrow);
    EXPECT_TRUE(screen->blocked);
    EXPECT_EQ(screen->pauses, 1);
    EXPECT_EQ(warning.shown, 0);
    // The warning opens within 1.6 seconds and the arrow is still hidden; a further 1.1 seconds
    // brings it out.
    Seconds(1.6f);
    EXPECT_EQ(warning.shown, 1);
    EXPECT_FALSE(tutorial->arrowObj->activeSelf());
    Seconds(1.1f);
    ASSERT_TRUE(tutorial->arrowObj->activeSelf());
    EXPECT_NEAR(ArrowAt().x, 3, 1e-3f);
    // The arrow hangs one unit above its target: hole 2 is at y 4, so it is expected near 5, with
    // 0.25 of slack.
    EXPECT_NEAR(ArrowAt().y, 5, 0.25f);
    EXPECT_TRUE(FindHole(2)->screw->flinker->isTut);
    screen->blocked = false;  // the player closed the warning
    Tap(1);                   // another screw than the flashing one
    Seconds(0.6f);
    EXPECT_FALSE(tutorial->isPullUp);
    EXPECT_NEAR(ArrowAt().x, 0, 1e-3f) << "the first free hole is hole 3";
    // The same one-unit offset over hole 3 at y -6 gives -5, while the stroke below sits on the
    // hole itself.
    EXPECT_NEAR(ArrowAt().y, -5, 0.25f);
    EXPECT_NEAR(tutorial->holeStroke->transform()->position().y, -6, 1e-3f);
    Tap(3);
    Seconds(0.5f);
    EXPECT_FALSE(tutorial->arrowObj->activeSelf());
    EXPECT_FALSE(tutorial->holeStroke->activeSelf());
    // With the guidance over, the component switches itself off.
    EXPECT_FALSE(tutorial->enabled());
}

// Mended: a warning that cannot open gives the board back at once.
TEST_F(BombTutorialTest, AWarningThatCannotOpenLeavesTheBoardPlayable) {
    // Must be set before loading, since the tutorial starts with the board.
    warning.opens = false;
    LoadTutorialBoard();
    Seconds(1.6f);
    EXPECT_EQ(warning.shown, 1);
    EXPECT_FALSE(screen->blocked);
    EXPECT_EQ(screen->resumes, 1);
}

TEST_F(BombTutorialTest, ThePreferenceOrAnEarlierRunKeepsItQuiet) {
    engine::PlayerPrefs::SetInt(TutorialItemBombControl::PREF_TUT_ITEM_BOMB, 1);
    LoadTutorialBoard();
    Seconds(3);
    EXPECT_FALSE(screen->blocked);
    EXPECT_EQ(warning.shown, 0);
    EXPECT_FALSE(tutorial->arrowObj->activeSelf());
    EXPECT_FALSE(DataManager::Record()->canShowTutBombArrow) << "cleared all the same";
    // With the preference back at 0, the spent flag alone has to keep the second board quiet.
    engine::PlayerPrefs::SetInt(TutorialItemBombControl::PREF_TUT_ITEM_BOMB, 0);
    LoadTutorialBoard();  // the flag is spent: a second board stays quiet
    Seconds(3);
    EXPECT_EQ(warning.shown, 0);
    EXPECT_FALSE(tutorial->canShowTut);
}
