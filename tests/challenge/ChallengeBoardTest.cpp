/*
 * Plays challenge boards through injected taps and checks the deal, the match count, the blocking
 * of input, the win and the reading of board files. Most scene tests go through StartScene, which
 * turns rows of colour indices into boards, seeds the random deal and runs the first frame. A tap
 * is aimed at a world position, turned into a screen point and read over the next two frames,
 * after which the tests look at the screws, the holes and the level's count. Tests that need a
 * special order of set-up build the manager by hand instead. The last group works on board records
 * and JSON text, where a board that cannot be played has to be refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "challenge/ChallengeLevelScript.h"
#include "challenge/ChallengeFixture.h"
#include "engine/tween/Tween.h"

namespace {

// Holes red, blue, red: the deal puts the colours of holes 1 and 2 on holes 0 and 1. Red on hole 0 with
// blue on hole 1 would be solved before any tap, so every seed ends with blue on hole 0, red on hole 1.
class ChallengeDealTest : public ChallengeTest, public testing::WithParamInterface<uint32_t> {};

// Plays the one possible solution: red goes from hole 1 to the empty hole 2, which frees hole 1
// for blue. The count goes 0, 1, 2 and the board is won when it reaches the target.
TEST_P(ChallengeDealTest, AThreeHoleDealIsNeverSolvedAndItsMatchesCountMoveByMove) {
    {
        StartScene({Row({0, 1, 0})}, GetParam());
        ASSERT_TRUE(manager->currentLevel);
        // One screw fewer than there are holes, so three holes give a target of 2.
        EXPECT_EQ(Level().target, 2);
        ASSERT_EQ(Level().allScrews.size(), 2u);
        ASSERT_NE(ScrewOn(Hole(0)), nullptr);
        ASSERT_NE(ScrewOn(Hole(1)), nullptr);
        EXPECT_EQ(ScrewOn(Hole(2)), nullptr) << "the last hole stays empty";
        EXPECT_EQ(ScrewOn(Hole(0))->screwId, 1);
        EXPECT_EQ(ScrewOn(Hole(1))->screwId, 0);
        EXPECT_EQ(Level().targetCount, 0);
        EXPECT_FALSE(manager->isWin);

        ChallengeScrew* red = ScrewOn(Hole(1));
        ChallengeScrew* blue = ScrewOn(Hole(0));
        TapHole(1);  // lifts the red screw off the blue hole: nothing to take away
        EXPECT_TRUE(red->isOn);
        EXPECT_EQ(Level().targetCount, 0);
        // Hole 2 has colour 0 like the red screw, so landing there makes the first match. The 60
        // frames let the travel finish before the count is read.
        TapHole(2);
        Frames(60);
        EXPECT_EQ(red->currentChallengeHole.get(), &Hole(2));
        EXPECT_FALSE(red->isOn);
        EXPECT_EQ(Level().targetCount, 1);
        TapHole(0);
        EXPECT_TRUE(blue->isOn);
        TapHole(1);
        Frames(60);
        EXPECT_EQ(blue->currentChallengeHole.get(), &Hole(1));
        EXPECT_EQ(Level().targetCount, 2);
        EXPECT_TRUE(manager->isWin);
        // Entry 0 belongs to the first and only board of this scene.
        EXPECT_TRUE(data->dataSaved.allDailyChallengeStatus.at(0));
        EXPECT_TRUE(form->isBlockPlay) << "the win shuts the board";
    }
}

// Two screws can lie in only two orders, one of them solved, so each seed is another chance for
// the shuffle to hit the order that must not be dealt.
INSTANTIATE_TEST_SUITE_P(Seeds, ChallengeDealTest, testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 42u, 1234u));

// Red, red, blue, red: every deal leaves one screw home. Lifting it takes it off the count, dropping it
// back puts it on again.
TEST_F(ChallengeTest, LiftingAndDroppingAMatchedScrewTakesItOffAndOnTheCount) {
    StartScene({Row({0, 0, 1, 0})}, 5);
    // The screws have colours 0, 1, 0 and rest on holes coloured 0, 0, 1. Dealt as 0, 0, 1 the
    // board would be solved; the other two orders, 0, 1, 0 and 1, 0, 0, each match exactly once.
    // The count of 1 therefore holds for whichever unsolved order the seed gives.
    ASSERT_EQ(Level().targetCount, 1);
    ChallengeScrew* matched = nullptr;
    for (auto& screw : Level().allScrews)
        if (screw->currentChallengeHole->holeTypeId == screw->screwId) matched = screw.get();
    ASSERT_NE(matched, nullptr);
    TapAt(matched->transform()->position());
    EXPECT_TRUE(matched->isOn);
    EXPECT_EQ(Level().targetCount, 0);
    TapAt(matched->transform()->position());
    // The drop takes some frames, and the match is counted again once the screw is back on its
    // hole.
    Frames(30);
    EXPECT_FALSE(matched->isOn);
    EXPECT_EQ(Level().targetCount, 1);
}

TEST_F(ChallengeTest, AnotherScrewTappedWhileOneIsLiftedTakesOverAndEmptySpaceDropsIt) {
    // Five holes hold four screws, so hole 4 is the empty one tapped at the end.
    StartScene({Row({0, 1, 2, 0, 1})}, 3);
    ChallengeScrew* first = ScrewOn(Hole(0));
    ChallengeScrew* second = ScrewOn(Hole(1));
    TapHole(0);
    ASSERT_TRUE(first->isOn);
    TapHole(1);
    // One tap does both: the first screw is let go and the second is lifted, with no separate tap
    // to put the first one down.
    EXPECT_FALSE(first->isOn);
    EXPECT_TRUE(second->isOn);
    EXPECT_EQ(play->currentScrew.get(), second);
    // The first screw is still dropping, and taps are ignored during a drop. Without this wait the
    // next tap would not be read.
    Frames(30);
    // Row puts every hole at y = 0, so a point eight units below hits nothing.
    TapAt({0, -8, 0});  // no hole, no screw
    Frames(30);
    EXPECT_FALSE(second->isOn);
    EXPECT_EQ(second->currentChallengeHole.get(), &Hole(1));
    EXPECT_FALSE(play->currentScrew);
    // A hole tapped with nothing lifted does nothing.
    const int count = Level().targetCount;
    TapHole(4);
    EXPECT_FALSE(play->currentScrew);
    EXPECT_EQ(Level().targetCount, count);
}

// While a screw travels to the empty hole, the hole is not covered yet: a second screw sent there would
// share it. Taps wait until the screw has landed.
TEST_F(ChallengeTest, TapsWhileAScrewTravelsOrDropsAreIgnored) {
    // Four holes at the corners of a square; the travel from the bottom left to the empty top right
    // passes far from the top left screw.
    ChallengeBoardRecord board = Row({0, 1, 2, 0});
    // Replaces the straight row that Row laid out; the colours and their order stay.
    board.holes[0].position = {-4, -2};
    board.holes[1].position = {4, -2};
    board.holes[2].position = {-4, 2};
    board.holes[3].position = {4, 2};
    StartScene({board}, 9);
    ChallengeScrew* moving = ScrewOn(Hole(0));
    ChallengeScrew* other = ScrewOn(Hole(2));
    ASSERT_EQ(ScrewOn(Hole(3)), nullptr);
    TapHole(0);
    TapHole(3);  // the empty hole: the travel starts
    // The two frames a tap runs are too few for the travel to end, so the following taps fall
    // within it.
    ASSERT_TRUE(moving->isTravel);
    TapHole(2);
    EXPECT_FALSE(other->isOn) << "a tap during the travel lifted another screw";
    TapHole(3);
    Frames(60);
    EXPECT_EQ(moving->currentChallengeHole.get(), &Hole(3));
    EXPECT_EQ(other->currentChallengeHole.get(), &Hole(2));
    // A set keeps each hole once, so its size equals the number of screws only if no two screws
    // rest on the same hole.
    std::set<const ChallengeHole*> holes;
    for (auto& screw : Level().allScrews) holes.insert(screw->currentChallengeHole.get());
    EXPECT_EQ(holes.size(), Level().allScrews.size()) << "two screws share a hole";

    TapHole(2);
    ASSERT_TRUE(other->isOn);
    TapHole(2);  // dropped back: the drop runs
    ASSERT_TRUE(other->isDrop);
    // Had this tap been read, it would have lifted the screw again.
    TapHole(2);
    EXPECT_FALSE(other->isOn) << "a tap during the drop was read";
}

// A pause that comes while a screw drops (the pause button is not on the board) keeps the board shut
// when the drop ends.
TEST_F(ChallengeTest, ADropEndingUnderAPauseLeavesTheBoardShut) {
    // The first tap lifts the screw on hole 0 and the second drops it. The pause is then called
    // directly on the screen object, while the drop is still running.
    StartScene({Row({0, 1, 2, 0})}, 4);
    TapHole(0);
    TapHole(0);
    form->PauseBtn();
    // Long enough for the drop to end. Its end must not reopen the board, since the pause now
    // holds it shut.
    Frames(60);
    EXPECT_TRUE(form->isBlockPlay);
    TapHole(1);
    EXPECT_FALSE(ScrewOn(Hole(1))->isOn);
    form->ResumeGame();
    // The same tap that was ignored before works after resuming, so it was the pause that blocked
    // it and not the aim.
    TapHole(1);
    EXPECT_TRUE(ScrewOn(Hole(1))->isOn);
}

TEST_F(ChallengeTest, AFullGameOfSortingWinsOnceAndOpensTheWinPopup) {
    StartScene({Row({0, 1, 2, 0, 1, 2, 0, 1})}, 11);
    Solve();
    EXPECT_EQ(Level().targetCount, Level().target);
    EXPECT_TRUE(manager->isWin);
    EXPECT_TRUE(manager->winEffect && manager->winEffect->activeSelf());
    Frames(90);  // one second, then the interstitial (none without the ad gate) and the popup
    EXPECT_TRUE(form->popupChallengeWin->popupGO->activeSelf());
    // The screws take the colours of every hole but the first. Here the holes are three red, three
    // blue and two green, and the screws two red, three blue and two green, so a sorted board
    // always leaves a red hole free.
    ChallengeHole* empty = EmptyChallengeHole(Level());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->holeTypeId, Hole(0).holeTypeId) << "the spare hole has the first hole's colour";
}

TEST_F(ChallengeTest, TheCameraShowsThePictureWidthWithinItsLimits) {
    StartScene({Row({0, 1, 0})});
    Frames(1);
    struct Case {
        float widthCount;
        float halfHeight;
    };
    // On a 1080 x 1920 screen the visible width is widthCount + 1 between the two limits.
    for (Case c : {Case{4.2f, 12}, Case{14.5f, 13.7777f}, Case{30, 27.5555f}, Case{500, 100}}) {
        Level().widthCount = c.widthCount;
        Level().SetupCamera();
        EXPECT_NEAR(camera->orthographicSize, c.halfHeight, 1e-3f) << c.widthCount;
    }
}

class ChallengeIndexTest : public ChallengeTest, public testing::WithParamInterface<int> {};

// Built by hand because the saved index has to be in place before the manager exists, and because
// the list needs an entry without a board, which StartScene cannot add.
TEST_P(ChallengeIndexTest, ABoardIndexOutsideTheListPlaysTheFirstPlayableBoard) {
    {
        const int index = GetParam();
        PlaceCore();
        Frames(1);
        data->dataSaved.currentDailyChallenge = index;
        // All 42 entries start as false, so index 41 is valid for the statuses but lies past the
        // end of the two-entry list.
        data->dataSaved.allDailyChallengeStatus.assign(42, false);
        auto* object = engine::GameObject::Create("ChallengeLevelManager");
        manager = object->AddComponent<ChallengeLevelManager>();
        manager->challengeLevelSO.allChallengeLevels.emplace_back();  // a refused board keeps its place
        manager->challengeLevelSO.allChallengeLevels.push_back(ChallengeBoardFile::MakePrefab(Row({0, 1, 1})));
        Frames(1);
        ASSERT_TRUE(manager->currentLevel);
        EXPECT_EQ(Level().allChallengeHoles.size(), 3u);
        // The saved index is corrected too, not just the board shown. Win then marks entry 1, the
        // board that was really played.
        EXPECT_EQ(data->dataSaved.currentDailyChallenge, 1);
        manager->Win();
        EXPECT_TRUE(data->dataSaved.allDailyChallengeStatus[1]);
    }
}

// Past the end of the list, negative, and a refused board's place.
INSTANTIATE_TEST_SUITE_P(Indices, ChallengeIndexTest, testing::Values(41, -3, 0));

// The win has to fall between the manager's first frame and the creation of the screen, an order
// StartScene does not allow.
TEST_F(ChallengeTest, TheCountdownDoesNotStartOnABoardAlreadyWon) {
    PlaceCore();
    Frames(1);
    data->dataSaved.isTutChallenge = true;
    auto* object = engine::GameObject::Create("ChallengeLevelManager");
    manager = object->AddComponent<ChallengeLevelManager>();
    manager->challengeLevelSO.allChallengeLevels.push_back(ChallengeBoardFile::MakePrefab(Row({0, 1, 0})));
    Frames(1);
    manager->Win();  // won during the scene's set-up, before the screen's start
    form = FormChallenge::Create(manager);
    Frames(1);
    EXPECT_FALSE(form->countTween.IsActive());
    // That is 12,000 frames, or 200 seconds at sixty frames a second, in which a countdown that
    // had started could run out.
    Frames(60 * 200);
    EXPECT_FALSE(form->popupChallengeLose->popupGO->activeSelf()) << "the won board was lost to the clock";
}

TEST(ChallengeBoardFileTest, BoardsThatCannotBePlayedAreRefused) {
    // Every hole gets the same place and the same white, so the verdict can depend only on the
    // number of holes and their colour indices.
    auto board = [](std::vector<int> ids) {
        ChallengeBoardRecord record;
        for (int id : ids) record.holes.push_back({{0, 0}, id, engine::Color::white()});
        return record;
    };
    struct Case {
        const char* name;
        ChallengeBoardRecord record;
        bool playable;
    };
    // A board needs two holes, two different indices and no negative one. In 0, -1, 1 the other
    // two indices would be enough by themselves, so the -1 alone causes the refusal.
    const Case cases[] = {{"no hole", board({}), false},
                          {"one hole", board({0}), false},
                          {"one colour", board({2, 2, 2, 2}), false},
                          {"negative index", board({0, -1, 1}), false},
                          {"two holes of two colours", board({0, 1}), true},
                          {"three colours", board({0, 1, 2, 1}), true}};
    for (const Case& c : cases) EXPECT_EQ(ChallengeBoardFile::Validate(c.record).empty(), c.playable) << c.name;
}

TEST(ChallengeBoardFileTest, TemplatesRoundTripAndBadTextIsRefused) {
    ChallengeBoardRecord board;
    board.challengeName = "challenge_name_cat";
    board.widthCount = 12.6f;
    board.holes = {{{-1.36f, 0.695f}, 0, engine::Color::FromRGBA(0xF29E38FFu)},
                   {{0, -0.695f}, 1, engine::Color::FromRGBA(0x3A2A1A80u)}};
    ChallengeBoardFile::Parsed parsed = ChallengeBoardFile::Parse(ChallengeBoardFile::ToJson(board), "cat.json");
    ASSERT_TRUE(parsed.board) << parsed.error;
    EXPECT_EQ(parsed.board->challengeName, "challenge_name_cat");
    EXPECT_FLOAT_EQ(parsed.board->widthCount, 12.6f);
    ASSERT_EQ(parsed.board->holes.size(), 2u);
    // This hole's alpha is 80 and not FF, so the check fails if the alpha is lost on the way out
    // or back.
    EXPECT_EQ(ChallengeBoardFile::ColorToHex(parsed.board->holes[1].color), "#3A2A1A80");
    EXPECT_FLOAT_EQ(parsed.board->holes[0].position.y, 0.695f);

    // From first to last: no text, the wrong top-level type, no hole list, a hole with fields
    // absent, and a colour that is not in hex form. Each must give an error text as well as no
    // board.
    for (const char* text : {"", "[]", R"({"widthCount": 1})", R"({"widthCount": 1, "holes": [{"x": 0}]})",
                             R"({"widthCount": 1, "holes": [{"x": 0, "y": 0, "holeTypeId": 0, "color": "red"}]})"}) {
        ChallengeBoardFile::Parsed bad = ChallengeBoardFile::Parse(text, "bad.json");
        EXPECT_FALSE(bad.board) << text;
        EXPECT_FALSE(bad.error.empty()) << text;
    }
}

TEST_F(ChallengeTest, TheShippedBoardsAreFortyTwoPlayablePicturesWithNames) {
    PlaceCore();
    Frames(1);
    ChallengeLevelScript script = ChallengeLevelScript::Load();
    ASSERT_EQ(script.allChallengeLevels.size(), 42u);
    auto table = [](const char* language) {
        std::ifstream in(std::string(PLANKORA_TEST_ASSETS) + "/i18n/" + language + ".json");
        // The false argument makes bad JSON yield a discarded value instead of an exception. Such
        // a value contains no key, so an unreadable table fails the name checks below.
        return nlohmann::json::parse(in, nullptr, false);
    };
    const nlohmann::json en = table("en"), fr = table("fr");
    for (size_t i = 0; i < script.allChallengeLevels.size(); ++i) {
        SCOPED_TRACE("board " + std::to_string(i));
        ASSERT_TRUE(script.allChallengeLevels[i].build) << "board refused";
        // A playable board must map to itself; only unplayable places are redirected to another
        // board.
        EXPECT_EQ(script.PlayableIndex(static_cast<int>(i)), static_cast<int>(i));
        engine::GameObject* go = engine::Instantiate(script.allChallengeLevels[i]);
        auto* level = go->GetComponent<ChallengeLevel>();
        ASSERT_NE(level, nullptr);
        EXPECT_GE(level->allChallengeHoles.size(), 2u);
        for (const nlohmann::json* table : {&en, &fr})
            EXPECT_TRUE(table->contains(level->challengeName)) << level->challengeName << " has no text";
        engine::Destroy(go);
    }
}

TEST_F(ChallengeTest, BoardsThatCannotBePlayedAreRefusedAtLoad) {
    PlaceCore();
    Frames(1);
    auto text = [](const std::string& holes) { return R"({"widthCount": 4.2, "holes": [)" + holes + "]}"; };
    const std::string red = R"({"x": 0, "y": 0, "holeTypeId": 0, "color": "#FF0000"})";
    const std::string blue = R"({"x": 1.36, "y": 0, "holeTypeId": 1, "color": "#0000FF"})";
    EXPECT_FALSE(ChallengeLevelScript::ParseBoard(text(""), "empty.json").build);
    EXPECT_FALSE(ChallengeLevelScript::ParseBoard(text(red), "one.json").build);
    // Two holes, but both of colour 0, so there is nothing to sort.
    EXPECT_FALSE(ChallengeLevelScript::ParseBoard(text(red + "," + red), "red.json").build);
    EXPECT_FALSE(ChallengeLevelScript::ParseBoard("{", "broken.json").build);
    EXPECT_TRUE(ChallengeLevelScript::ParseBoard(text(red + "," + blue), "two.json").build);
}

TEST_F(ChallengeTest, BoardNamesThatLeaveTheFolderAreRefused) {
    PlaceCore();
    Frames(1);
    // Even a plain subfolder is refused, so a board name has to be a bare file name. The shipped
    // cat.json below shows that such a name still loads.
    for (const char* name : {"../data/skins.json", "/etc/passwd", "sub/cat.json", ""})
        EXPECT_FALSE(ChallengeLevelScript::LoadBoard(name).build) << name;
    EXPECT_TRUE(ChallengeLevelScript::LoadBoard("cat.json").build);
}

}  // namespace
