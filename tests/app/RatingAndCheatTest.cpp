/*
 * Plays the rating popup and the cheat popup in the real game scene by clicking their buttons,
 * then reads the outcome from the save data, the form's block flags and a scripted review prompt
 * that counts its calls. Tests first set the config and save fields, then load the scene, because
 * the popups and buttons are checked against what those fields held at load time. Scene changes
 * are followed through a Ref to the old canvas, which turns false when that canvas is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <algorithm>
#include <optional>
#include <string>

#include "board/GamePlay.h"
#include "board/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/InputField.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/UIManager.h"
#include "platform/PlatformServices.h"
#include "platform/ScriptedReviewPrompt.h"
#include "screens/game/FormGame.h"
#include "screens/game/PopupCheat.h"
#include "screens/game/PopupRating.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

constexpr float DT = 1.0f / 20.0f;
const std::string POPUPS = "GameCanvas/Popups/";
const std::string RATING = POPUPS + "PopupRating/Panel/";
const std::string CHEAT = POPUPS + "PopupCheat/Panel/";
// LoadGame turns this into board index 3, as 1123 % 10 is 3.
constexpr int RATING_LEVEL = 1123;

bool Active(engine::GameObject* go) { return go && go->activeInHierarchy(); }

class GameScenePopupsTest : public testing::Test {
protected:
    void SetUp() override {
        review = std::make_shared<platform::ScriptedReviewPrompt>();
        // Installed before the game starts, so no request can reach another prompt. The fixture
        // keeps its own share of the pointer to read the counts.
        platform::PlatformServices::SetReviewPrompt(review);
        h.Start("Game");
        h.Advance(1.0f, DT);
    }
    void TearDown() override {
        // The game stops first, so it never runs with the prompt taken away.
        h.Stop();
        platform::PlatformServices::SetReviewPrompt(nullptr);
    }

    DataManager::Data& Save() { return DataManager::instance->dataSaved; }
    bool Shown(const std::string& path) { return Active(h.Find(path)); }
    // Writes the save before loading, since the new scene starts from it. The remainder keeps the
    // board index within 0 to 9 however high the level is.
    void LoadGame(int level, bool step2) {
        Save().level = level;
        Save().indexLevel = level % 10;
        Save().isNextLevel = step2;
        engine::Ref<engine::GameObject> old(h.Find("GameCanvas"));
        engine::SceneManager::LoadScene(2);
        h.Frames(2, DT);
        ASSERT_FALSE(old) << "the old game scene is gone";
        ASSERT_NE(h.Find("GameCanvas"), nullptr);
        h.Advance(0.6f, DT);
    }
    // `old` is taken before the action that changes the scene; a new scene may reuse its address.
    void AwaitSceneChange(const engine::Ref<engine::GameObject>& old) {
        // Waits up to 60 steps of 0.1 s, 6 s in all, until the old canvas is gone and a new one is
        // there. Either condition alone could hold halfway through the change.
        for (int f = 0; f < 60 && (old || !h.Find("GameCanvas")); ++f) h.Advance(0.1f, DT);
        ASSERT_FALSE(old) << "the game scene was not loaded again";
        ASSERT_NE(h.Find("GameCanvas"), nullptr);
        h.Advance(0.5f, DT);
    }

    GameHarness h;
    std::shared_ptr<platform::ScriptedReviewPrompt> review;
};

// ---- Rating ----

struct RatingCase {
    int stars;
    int reviews;  // review flows asked for
};

class RatingTest : public GameScenePopupsTest, public testing::WithParamInterface<RatingCase> {};

TEST_P(RatingTest, StarsChosenThenRateAskAtMostOnceAndOnlyForFourOrFive) {
    const RatingCase c = GetParam();
    // Permission to ask and a player not yet asked are set before the load, because the popup is
    // expected as soon as the level has opened.
    GameConfig::instance->isAllowRating = true;
    Save().isRate = false;
    LoadGame(RATING_LEVEL, false);
    ASSERT_TRUE(Shown(POPUPS + "PopupRating"));
    EXPECT_TRUE(FormGame::Current()->isBlockPlay);
    EXPECT_FALSE(Shown(RATING + "Rate")) << "the rate button waits for a star";

    // A star only selects and brings up the rate button. Nothing is sent until that button is
    // clicked.
    ASSERT_TRUE(h.Click(RATING + "Star" + std::to_string(c.stars)));
    ASSERT_TRUE(Shown(RATING + "Rate"));
    EXPECT_EQ(FormGame::Current()->popupRating->currentStar, c.stars);
    ASSERT_TRUE(h.Click(RATING + "Rate"));
    h.Advance(0.5f, DT);
    EXPECT_FALSE(Shown(POPUPS + "PopupRating"));
    EXPECT_TRUE(Save().isRate);
    // Both blocks must be lifted, the form's and the board's, or the level would stay frozen
    // behind a closed popup.
    EXPECT_FALSE(FormGame::Current()->isBlockPlay);
    EXPECT_FALSE(GamePlay::Get()->blockPlay);
    EXPECT_TRUE(FormGame::Current()->countTween.IsPlaying()) << "the count-down plays again";
    // Four stars give one request and one launch, three stars give none of either.
    EXPECT_EQ(review->requests, c.reviews);
    EXPECT_EQ(review->launches, c.reviews);
    EXPECT_FALSE(FormGame::Current()->popupRating->playReviewInfor);

    // Never asked again, even on a new visit to the rating level.
    LoadGame(RATING_LEVEL, false);
    EXPECT_FALSE(Shown(POPUPS + "PopupRating"));
    EXPECT_EQ(review->requests, c.reviews);
}

INSTANTIATE_TEST_SUITE_P(Stars, RatingTest,
                         testing::Values(RatingCase{1, 0}, RatingCase{3, 0}, RatingCase{4, 1}, RatingCase{5, 1}));

TEST_F(GameScenePopupsTest, ClosingTheRatingWithoutStarsMarksThePlayerAsAsked) {
    GameConfig::instance->isAllowRating = true;
    Save().isRate = false;
    LoadGame(RATING_LEVEL, false);
    ASSERT_TRUE(Shown(POPUPS + "PopupRating"));
    ASSERT_TRUE(h.Click(RATING + "Close"));
    h.Frames(2, DT);
    EXPECT_FALSE(Shown(POPUPS + "PopupRating"));
    // Closing counts as an answer, so the same flag is set as after a rating.
    EXPECT_TRUE(Save().isRate);
    EXPECT_EQ(review->requests, 0);
}

TEST_F(GameScenePopupsTest, AReviewServiceErrorIsLoggedAndTheGameGoesOn) {
    // The request fails, so the flow must end before a launch. Play still has to be unblocked, or
    // the error would leave the player stuck.
    review->requestError = "ERROR_PLAY_STORE_NOT_FOUND";
    GameConfig::instance->isAllowRating = true;
    Save().isRate = false;
    LoadGame(RATING_LEVEL, false);
    // Starts after the load, so it counts only what the clicks log.
    LogCapture log;
    ASSERT_TRUE(h.Click(RATING + "Star5"));
    ASSERT_TRUE(h.Click(RATING + "Rate"));
    h.Advance(0.5f, DT);
    EXPECT_TRUE((log.Count("Error rate request") > 0));
    EXPECT_EQ(review->launches, 0);
    EXPECT_FALSE(FormGame::Current()->isBlockPlay);
}

// ---- Cheat popup ----

class CheatTest : public GameScenePopupsTest {
protected:
    void MarketingBuild(bool on) {
        // Set before the load, so the new scene's HUD is built with the switch in place.
        GameConfig::instance->isMkt = on;  // the development switch of a development build
        LoadGame(4, false);
    }
    void Type(const std::string& text) { h.Get<engine::InputField>(CHEAT + "LevelInput")->SetText(text); }
};

TEST_F(CheatTest, OnlyAMarketingBuildShowsTheLevelTools) {
    MarketingBuild(false);
    EXPECT_FALSE(Shown("GameCanvas/HUD/CheatButton"));
    // Calls the toggle directly, because hiding the button alone would not prove that the popup
    // stays shut.
    FormGame::Current()->TogglePopupCheat();
    EXPECT_FALSE(Shown(POPUPS + "PopupCheat"));

    MarketingBuild(true);
    ASSERT_TRUE(h.Click("GameCanvas/HUD/CheatButton"));
    EXPECT_TRUE(Shown(POPUPS + "PopupCheat"));
    ASSERT_TRUE(h.Click(CHEAT + "Close"));
    EXPECT_FALSE(Shown(POPUPS + "PopupCheat"));
}

TEST_F(CheatTest, JumpsToTheTypedLevelAtEitherStep) {
    MarketingBuild(true);
    const int count = LevelManager::instance->levelCount;
    // The typed 12 has to lie inside the built-in list for the board index to equal the level.
    ASSERT_GT(count, 12);
    ASSERT_TRUE(h.Click("GameCanvas/HUD/CheatButton"));
    // Players count levels from 1 and the save from 0, so 12 is stored as 11.
    Type("12");
    engine::Ref<engine::GameObject> scene(h.Find("GameCanvas"));
    ASSERT_TRUE(h.Click(CHEAT + "NormalLevel"));
    EXPECT_EQ(Save().level, 11);
    EXPECT_EQ(Save().indexLevel, 11);
    EXPECT_FALSE(Save().isNextLevel);
    EXPECT_FALSE(Save().isOpenHint);
    AwaitSceneChange(scene);

    // Past the built-in list: a replay board, never the current one.
    ASSERT_TRUE(h.Click("GameCanvas/HUD/CheatButton"));
    Type(std::to_string(count + 50));
    // Gives the jump a known current board to avoid. If the list held 40 boards, typing 90 would
    // store level 89 and a board index from 0 to 39 other than 7.
    Save().indexLevel = 7;
    ASSERT_TRUE(h.Click(CHEAT + "HardLevel"));
    EXPECT_EQ(Save().level, count + 49);
    EXPECT_TRUE(Save().isNextLevel);
    EXPECT_NE(Save().indexLevel, 7);
    EXPECT_GE(Save().indexLevel, 0);
    EXPECT_LT(Save().indexLevel, count);
}

// Only a whole number from 1 up jumps: letters, nothing, zero, negatives and numbers past the int range
// leave the level as it is.
TEST_F(CheatTest, ALevelEntryThatIsNotALevelNumberDoesNothing) {
    MarketingBuild(true);
    ASSERT_TRUE(h.Click("GameCanvas/HUD/CheatButton"));
    Save().level = 4;
    // "12abc", " 12" and "+5" are entries a lenient number parser would accept. The last one is
    // too long for an int.
    for (const char* entry : {"", "abc", "0", "-3", "12abc", " 12", "+5", "99999999999999999999"}) {
        SCOPED_TRACE(std::string("entry '") + entry + "'");
        Type(entry);
        // A new capture for each entry, so a message logged for an earlier one cannot satisfy this
        // check.
        LogCapture log;
        ASSERT_TRUE(h.Click(CHEAT + "NormalLevel"));
        h.Frames(1, DT);
        EXPECT_EQ(Save().level, 4);
        EXPECT_TRUE(Shown(POPUPS + "PopupCheat"));
        EXPECT_TRUE((log.Count("not a level number") > 0));
        EXPECT_FALSE(UIManager::instance && UIManager::instance->IsChangingScene());
    }
    // The largest 32-bit int is still accepted. One more gives no value instead of wrapping to a
    // negative level.
    EXPECT_EQ(PopupCheat::ParseLevelNumber("2147483647"), 2147483647);
    EXPECT_EQ(PopupCheat::ParseLevelNumber("2147483648"), std::nullopt);
}

TEST_F(CheatTest, UnlockAllItemUnlocksEverySkinList) {
    MarketingBuild(true);
    ASSERT_TRUE(h.Click("GameCanvas/HUD/CheatButton"));
    // All four lists start fully locked, and their lengths differ, so unlocking by one shared
    // length would not fit them all.
    Save().screwSkinUnlockStatus.assign(20, false);
    Save().screwUnlockStatus.assign(4, false);
    Save().baseplateUnlockStatus.assign(4, false);
    Save().backgroundSkinUnlockStatus.assign(6, false);
    ASSERT_TRUE(h.Click(CHEAT + "UnlockAllItem"));
    // Pointers, so the loop reads the saved lists themselves without copying them.
    for (const auto* list : {&Save().screwSkinUnlockStatus, &Save().screwUnlockStatus, &Save().baseplateUnlockStatus,
                             &Save().backgroundSkinUnlockStatus})
        EXPECT_EQ(std::count(list->begin(), list->end(), false), 0);
    // An emptied list would also contain no locked entry, so the length is checked too.
    EXPECT_EQ(Save().screwSkinUnlockStatus.size(), 20u);
}

}  // namespace
