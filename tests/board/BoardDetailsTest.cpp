#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/Flinker.h"
#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/IceScrew.h"
#include "board/IFormGame.h"
#include "board/Iron.h"
#include "board/Level.h"
#include "board/LevelManager.h"
#include "board/RangeCheckIron.h"
#include "board/Screw.h"
#include "board/UndoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/Settings.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/BuildFlavour.h"
#include "foundation/DataManager.h"
#include "foundation/UserConfigManager.h"

namespace {

// A game screen whose popup gate the test opens and closes.
class GateScreen : public engine::Component, public IFormGame {
public:
    // True while a popup holds the gate. Both the test and the game write it, the game through
    // SetBlockPlay.
    bool blocked = false;
    int winPopups = 0;
    // Registering is what lets the board find this screen. OnDestroy takes it back so that no
    // pointer to a destroyed screen stays behind.
    void Awake() override { IFormGame::Register(this); }
    void OnDestroy() override { IFormGame::Unregister(this); }
    bool IsBlockPlay() const override { return blocked; }
    void SetBlockPlay(bool value) override { blocked = value; }
    void PauseGame() override {}
    // Both win popups raise the same counter, so a test sees that one opened without depending on
    // which.
    void OpenPopupWin() override { ++winPopups; }
    void OpenPopupWinEasy() override { ++winPopups; }
    void OpenPopupLose() override {}
    void OpenPopupLoseByBomb(engine::GameObject*) override {}
    void SetupTicketStatus() override {}
    void CheckRemainSkipAdsTime() override {}
    void OpenExtraHoleOffer(bool) override {}
    void RemoveScrew() override {}
    int GetTimePlayHard() override { return 42; }
};

}  // namespace

class BoardDetailsTest : public BoardFixture {
protected:
    // With a single plate, one counted drop takes objectLeft from 1 to 0 and completes the win
    // condition.
    void SetUp() override {
        BoardFixture::SetUp();
        ASSERT_NE(Load(MakeBoard({HoleAt(1, {-3, 4}, true), HoleAt(2, {3, 4}, true), HoleAt(3, {0, -6}, false),
                                  HoleAt(4, {-6, -6}, false)},
                                 {Bar(1, {-3, 4}, {3, 4}, 0)})),
                  nullptr);
    }
    // Unpins the plate and reports it to the range check by hand, so no test has to wait for the
    // fall. The pins are taken by reference because the flags must change in the plate itself.
    // Unpinning comes first, so that the plate counts as falling when it is reported.
    void Drop() {
        for (auto& pin : FindIron(1)->screws_holes) pin.hasScrew = false;
        RangeCheckIron::Instance()->OnTriggerEnter2D(FindIron(1)->GetComponent<engine::PolygonCollider2D>());
    }
};

TEST_F(BoardDetailsTest, TheWinWaitsForAnOpenGateAndCountingCanBeSwitchedOff) {
    auto* screen = engine::GameObject::Create("Screen")->AddComponent<GateScreen>();
    screen->blocked = true;
    GamePlay::instance->isAllowRangeCheck = false;
    Drop();
    EXPECT_EQ(LevelManager::instance->objectLeft, 1);  // not counted while switched off
    GamePlay::instance->isAllowRangeCheck = true;
    // The same plate is reported again and now counts, so the pass ignored above must not have
    // marked it as done.
    Drop();
    EXPECT_EQ(LevelManager::instance->objectLeft, 0);
    EXPECT_TRUE(RangeCheckIron::Instance()->IsWin());
    // The win condition already holds, but victory has to wait for the gate for as long as it is
    // closed. The condition is looked at again on later frames, which is why one frame after
    // opening is enough.
    Frames(5);
    EXPECT_FALSE(LevelManager::instance->isVictory);  // a popup holds the gate
    screen->blocked = false;
    Frames(1);
    EXPECT_TRUE(LevelManager::instance->isVictory);
    EXPECT_TRUE(screen->blocked);  // the bar closed the gate as the victory started
    EXPECT_EQ(screen->winPopups, 1);
}

TEST_F(BoardDetailsTest, TwoDropsInARowEndAtRestAndABombSnapshotCountsAsAMove) {
    Screw* screw = FindHole(1)->screw.get();
    screw->PullUpSlowly();
    Frames(30);
    EXPECT_EQ(screw->spriteScrew->sortingOrder, Screw::ORDER_LIFTED);
    screw->PullDownSlowly();
    // The second call comes before any frame has run, so it meets a drop that has only just begun.
    // The screw must still end in its resting order and position, not stuck between the two.
    screw->PullDownSlowly();
    Frames(40);
    EXPECT_EQ(screw->spriteScrew->sortingOrder, Screw::ORDER_REST);
    EXPECT_NEAR(screw->button->localPosition().y, screw->positionButton.y, 1e-4);

    Move(1, 3);
    UndoManager::Ins()->SaveBeforeBoomExplosion();
    // One move plus the bomb's snapshot make 2, so taking back the move needs two undos.
    EXPECT_EQ(UndoManager::Ins()->CurrentCoutMove(), 2);
    UndoManager::Ins()->Undo();
    EXPECT_FALSE(FindHole(1)->hasScrew);  // the first undo takes back the bomb's snapshot only
    UndoManager::Ins()->Undo();
    Frames(30);
    EXPECT_TRUE(FindHole(1)->hasScrew);
}

TEST_F(BoardDetailsTest, HighlightsStartAndStopAndRestoreTheLook) {
    Level* level = Level::Instance.get();
    Screw* first = FindHole(1)->screw.get();
    Screw* second = FindHole(2)->screw.get();
    level->FlashingAllScrew();
    EXPECT_TRUE(first->flinker->enabled());
    EXPECT_TRUE(second->flinker->enabled());
    Frames(10);
    // Highlighting one screw ends the highlight of the others, and nullptr ends it for all. A
    // stopped screw gets its original stroke colour back and its stroke is hidden, even when it is
    // stopped in the middle of a flash after 10 frames.
    level->FlashingScrew(second);
    EXPECT_FALSE(first->flinker->enabled());
    EXPECT_TRUE(second->flinker->enabled());
    EXPECT_EQ(first->spriteStroke1->color, first->flinker->originalColor);
    EXPECT_FALSE(first->spriteStroke1->gameObject()->activeSelf());
    level->FlashingScrew(nullptr);
    EXPECT_FALSE(second->flinker->enabled());
    level->FlashingSquare();
    level->StopFlashingSquare();
}

TEST_F(BoardDetailsTest, ColourTextAndLayerMasks) {
    EXPECT_EQ(Level::HexToColor("#00BEFF"), Level::HexToColor("00BEFF"));
    // The leading # is optional. The green part BE is 11 * 16 + 14 = 190, which divided by 255
    // gives about 0.745.
    EXPECT_NEAR(Level::HexToColor("#00BEFF").g, 190.0f / 255.0f, 1e-6);
    // An unknown layer name adds no bit to the mask and does not spoil the names around it.
    EXPECT_EQ(Level::CreateLayerMask({"Screw", "NoSuchLayer", "Hole"}), engine::LayerMask::GetMask("Screw", "Hole"));
}

TEST_F(BoardDetailsTest, ExtraHoleRuleForNewPlayers) {
    auto* config = engine::GameObject::Create("UserConfig")->AddComponent<UserConfigManager>();
    DataManager::instance->dataSaved.level = 3;
    DataManager::instance->dataSaved.isPurchaseIAP = false;
    // For a new user, action 1 turns the advert hole on and 2 turns it off, while 4 compares
    // levelNextStep with the player's level, 3 here: 10 is still ahead and gives true, 2 is behind
    // and gives false. In the new-user rows `before` is the opposite of `expected`, so a check
    // that did nothing would fail.
    const struct {
        UserConfigManager::UserType type;
        int action, levelNextStep;
        bool before, expected;
    } cases[] = {
        {UserConfigManager::UserType::OldUser, 1, 0, true, true},    // others keep the scene value
        {UserConfigManager::UserType::NewUser, 1, 0, false, true},
        {UserConfigManager::UserType::NewUser, 2, 0, true, false},
        {UserConfigManager::UserType::NewUser, 4, 10, false, true},  // tickets not shown yet: ads
        {UserConfigManager::UserType::NewUser, 4, 2, true, false},
    };
    for (const auto& c : cases) {
        config->userType = c.type;
        config->userHoleConfigData = {c.action, c.levelNextStep};
        LevelManager::instance->isHoleAds = c.before;
        LevelManager::instance->CheckHoleConfig();
        EXPECT_EQ(LevelManager::instance->isHoleAds, c.expected) << c.action << " " << c.levelNextStep;
    }
}

TEST_F(BoardDetailsTest, AnIceScrewWithNothingToCrackIsNotDrawnFrozen) {
    // Replaces the board from SetUp with one where hole 1 has an ice screw. The plate over it
    // gives the ice something to count, so it is drawn frozen at first.
    ASSERT_NE(Load(MakeBoard({HoleAt(1, {-3, 4}, true, true), HoleAt(2, {3, 4}, true)}, {Bar(1, {-3, 4}, {3, 4}, 0)})),
              nullptr);
    auto* ice = dynamic_cast<IceScrew*>(FindHole(1)->screw.get());
    ASSERT_NE(ice, nullptr);
    EXPECT_TRUE(ice->imgIconIce->gameObject()->activeSelf());
    ice->ResetIce();  // a hole over colliders none of which is a plate: fresh ice, no plate registered
    // With no plate registered the count comes out as 0. The screw must then be free to lift and
    // both ice pictures hidden, or it would look locked while it is not.
    ice->InitIron();
    EXPECT_EQ(ice->UnlockNumber, 0);
    EXPECT_TRUE(ice->CanPullUp());
    EXPECT_FALSE(ice->imgIconIce->gameObject()->activeSelf());
    EXPECT_FALSE(ice->imgIconIce2->gameObject()->activeSelf());
}

// Past the last built-in level the next board is a replay drawn from 5 to levelCount - 2, one lower when
// it would repeat the board just played; a list too short for that range replays its last board.
TEST_F(BoardDetailsTest, AReplayIndexStaysInsideAShortList) {
    auto& save = DataManager::instance->dataSaved;
    struct Case {
        int levelCount, previous;
        std::vector<int> allowed;
    };
    // With 9 levels the draw is from 5 to 7, and a drawn 6 that was just played becomes 5, leaving
    // {5, 7}. With 7 levels only 5 can be drawn, which turns into 4 after a 5. With 6 levels the
    // range would be 5 to 4, so the last board, 5, is used. With 4 levels board 3 repeats even
    // right after itself.
    const Case cases[] = {
        {4, 0, {3}}, {4, 3, {3}}, {6, 2, {5}}, {1, 0, {0}}, {7, 0, {5}}, {7, 5, {4}}, {9, 6, {5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("levelCount " + std::to_string(c.levelCount) + ", previous " + std::to_string(c.previous));
        // The draw is random, so each case runs 12 times to meet more of its outcomes. Victory
        // changes the save, so the level and the previous index are set again before each run.
        for (int run = 0; run < 12; ++run) {
            LevelManager::instance->levelCount = c.levelCount;
            save.level = c.levelCount - 1;
            save.indexLevel = c.previous;
            save.isNextLevel = true;
            LevelManager::instance->Victory();
            EXPECT_TRUE(std::find(c.allowed.begin(), c.allowed.end(), save.indexLevel) != c.allowed.end())
                << "drew " << save.indexLevel;
        }
    }
}

TEST_F(BoardDetailsTest, TheVictoryKeyWorksOnlyInDevelopmentBuilds) {
    for (const char* flavour : {"release", "development"}) {
        SCOPED_TRACE(flavour);
        // The setting holds JSON text, so the name needs its own quotes.
        engine::Settings::Set("build_flavour", std::string("\"") + flavour + "\"");
        LevelManager::instance->isVictory = false;
        engine::Input::InjectKeyDown(engine::KeyCode::V);
        Frames(1);
        // Releasing the key lets the next flavour see a fresh press instead of a key that is still
        // held.
        engine::Input::InjectKeyUp(engine::KeyCode::V);
        Frames(1);
        EXPECT_EQ(LevelManager::instance->isVictory, std::string(flavour) == "development");
    }
    // The loop ends on development, so the compiled flavour is put back to keep the victory key
    // from staying switched on.
    engine::Settings::Set("build_flavour", std::string("\"") + BuildFlavour::CompiledDefault() + "\"");
}
