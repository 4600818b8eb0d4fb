/*
 * Drives the level chest and its prize popup inside a loaded game scene and checks the labels, the
 * active prize rows and the player's record. Some tests take the whole road, from a won level
 * through the win popup's continue to the chest. Others write the chest counters straight into the
 * record and then open the chest or call a setup method of the prize popup. Both roads share the
 * live record and the game config, so the counters must be set before the chest or the prize is
 * set up. The number of chests opened picks the prize, and the number of wins picks the bar's
 * position.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/UserConfigManager.h"
#include "platform/AdServices.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RemoteConfig.h"
#include "platform/ReportingServices.h"
#include "platform/ScriptedMediationService.h"
#include "screens/game/FormGame.h"
#include "screens/game/PopupChestPrize.h"
#include "screens/game/PopupLevelChest.h"
#include "support/GameHarness.h"

namespace {

constexpr float DT = 1.0f / 20.0f;
const std::string POPUPS = "GameCanvas/Popups/";
const std::string CHEST = POPUPS + "PopupLevelChest/Panel/";
const std::string PRIZE = POPUPS + "PopupChestPrize/Panel/";

// Null counts as not active, so a negative check also passes for a path that does not exist.
bool Active(engine::GameObject* go) { return go && go->activeInHierarchy(); }

// The game scene of a fresh record; each win goes through the win popup's continue into the level chest.
class LevelChestTest : public testing::Test {
protected:
    // The ad and analytics services are installed before the harness starts, so the game scene
    // comes up with them in place. A fatal failure in here keeps the test body from running.
    void SetUp() override {
        mediation = std::make_shared<platform::ScriptedMediationService>();
        mediation->autoFinish = true;
        platform::AdServices::SetMediation(mediation);
        analytics = std::make_shared<platform::RecordingAnalytics>();
        platform::ReportingServices::SetAnalytics(analytics);
        h.Start("Game");
        // The value is JSON text, so the inner quotes are part of it.
        engine::Settings::Set("build_flavour", "\"release\"");  // analytics are sent
        h.Advance(1.0f, DT);
        ASSERT_TRUE(h.AwaitLevelRecords(DT));
    }
    void TearDown() override { h.Stop(); }

    // This is the live record in memory: a write here takes effect without a save. Checks on what
    // was stored go through LastWritten instead.
    DataManager::Data& Save() { return DataManager::instance->dataSaved; }
    bool Shown(const std::string& path) { return Active(h.Find(path)); }

    // Levels are zero-based here, so index 2 is the third level. The record has to be filled in
    // before LoadScene, because the new scene starts from it.
    void LoadGame(int level, bool step2) {
        Save().level = level;
        Save().indexLevel = level;
        Save().isNextLevel = step2;
        // The Ref turns false once its object is destroyed, which a raw pointer could not tell. It
        // proves that the canvas found afterwards belongs to the new scene and not to the old one.
        engine::Ref<engine::GameObject> old(h.Find("GameCanvas"));
        engine::SceneManager::LoadScene(2);
        h.Frames(2, DT);
        ASSERT_FALSE(old) << "the old game scene is gone";
        ASSERT_NE(h.Find("GameCanvas"), nullptr);
        h.Advance(0.6f, DT);
    }
    // Wins the hard step of the level and taps the win popup's continue; the chest shows when due.
    void WinAndContinue(int level) {
        LoadGame(level, true);
        h.Advance(3.0f, DT);  // past the hard-level warning
        // The win is declared directly on the level manager, so no screws have to be moved on the
        // board.
        LevelManager::instance->Victory();
        h.Advance(2.4f, DT);
        ASSERT_TRUE(Shown(POPUPS + "PopupWin"));
        ASSERT_TRUE(h.Click(POPUPS + "PopupWin/Panel/Continue"));
        h.Frames(1, DT);
    }
    // Opens the chest at once (the flow's own opener) with the record as the test set it.
    void OpenChest() {
        FormGame::Current()->OpenPopupLevelChest();
        h.Frames(1, DT);
    }
    std::string ChestCount() { return h.ReadText(CHEST + "Bar/Count"); }
    // The prize rows the chest prize popup shows (or will show, while it is hidden).
    std::vector<std::string> PrizeRows() {
        // Rows are judged by their own active flag, not by their parents'. That lets tests call
        // SetupAuto or SetupScrew without opening the popup first. The result follows the order of
        // this list, whatever order the rows were switched on in.
        std::vector<std::string> shown;
        for (const char* row : {"Ticket", "SilverTicket", "GoldenScrew", "Baseplate", "Screw", "Background"})
            if (engine::GameObject* go = h.Find(PRIZE + row); go && go->activeSelf()) shown.push_back(row);
        return shown;
    }
    // Looked up through the current form on every call, as a scene load replaces the form and its
    // popups.
    PopupChestPrize& Prize() { return *FormGame::Current()->popupChestPrize; }
    void UnlockAllSkins() {
        // The lists are sized from the config tables, so each table entry gets a flag and none is
        // left locked.
        Save().baseplateUnlockStatus.assign(GameConfig::instance->allBaseplateSprs.size(), true);
        Save().screwUnlockStatus.assign(GameConfig::instance->screwTypeData.allScrewTypes.size(), true);
    }

    GameHarness h;
    std::shared_ptr<platform::ScriptedMediationService> mediation;
    std::shared_ptr<platform::RecordingAnalytics> analytics;
};

TEST_F(LevelChestTest, ANewPlayersChestFillsOverThreeWinsThenNeedsFive) {
    ASSERT_EQ(Save().levelChestCountId, 0);
    const int silver = Save().silverTicket;
    // The third, fourth and fifth won levels (indices 2, 3, 4).
    const char* before[] = {"0/3", "1/3", "2/3"};
    const char* after[] = {"1/3", "2/3", "3/3"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("won level " + std::to_string(i + 3));
        WinAndContinue(2 + i);
        ASSERT_TRUE(Shown(POPUPS + "PopupLevelChest"));
        EXPECT_EQ(ChestCount(), before[i]);
        EXPECT_FALSE(Shown(CHEST + "Continue")) << "continue waits for the bar";
        h.Advance(0.6f, DT);
        EXPECT_EQ(ChestCount(), after[i]);
        if (i < 2) {
            EXPECT_EQ(Save().ticketChestCount, i + 1);
            ASSERT_TRUE(Shown(CHEST + "Continue"));
            EXPECT_TRUE(Shown(CHEST + "BoxTicket"));
            // The old canvas is held so the wait below can tell a finished scene change from a tap
            // that did nothing.
            engine::Ref<engine::GameObject> scene(h.Find("GameCanvas"));
            ASSERT_TRUE(h.Click(CHEST + "Continue"));
            // Waits until the old canvas is gone and a new one exists. The limit of 60 rounds of
            // 0.1 s, 6 s in all, turns a stuck load into a failure instead of a hang.
            for (int f = 0; f < 60 && (scene || !h.Find("GameCanvas")); ++f) h.Advance(0.1f, DT);
            EXPECT_FALSE(scene) << "continue loads the next level";
        }
    }
    // The full bar opens the box; the prize follows half a second later.
    EXPECT_FALSE(Shown(CHEST + "Continue"));
    EXPECT_TRUE(Shown(CHEST + "OpenBoxTicket"));
    EXPECT_FALSE(Shown(POPUPS + "PopupChestPrize"));
    h.Advance(0.6f, DT);
    ASSERT_TRUE(Shown(POPUPS + "PopupChestPrize"));
    EXPECT_EQ(PrizeRows(), std::vector<std::string>{"SilverTicket"});
    EXPECT_EQ(h.ReadText(PRIZE + "SilverTicket/Quantity"), "x" + std::to_string(Prize().silverTicketReward));
    // The tickets are already in the record while the popup is showing; Claim is tapped further
    // down and is not what grants them.
    EXPECT_EQ(Save().silverTicket, silver + Prize().silverTicketReward);
    // The third win empties the bar and moves on to the next chest in one go, so the count reads 0
    // and not 3.
    EXPECT_EQ(Save().ticketChestCount, 0);
    EXPECT_EQ(Save().levelChestCountId, 1);
    EXPECT_EQ(DataManager::instance->LastWritten().silverTicket, Save().silverTicket) << "the prize is saved at once";
    EXPECT_EQ(DataManager::instance->LastWritten().levelChestCountId, 1);
    int earned = 0;
    // Other sources can earn silver tickets too, so the first parameter has to name the chest's
    // placement. The empty check comes first to keep the index valid.
    for (const auto& event : analytics->events)
        if (event.name == "silver_ticket_earn" && !event.parameters.empty() &&
            event.parameters[0].ValueText() == PopupChestPrize::PLACEMENT)
            ++earned;
    EXPECT_EQ(earned, 1);

    engine::Ref<engine::GameObject> scene(h.Find("GameCanvas"));
    ASSERT_TRUE(h.Click(PRIZE + "Claim"));
    for (int f = 0; f < 60 && (scene || !h.Find("GameCanvas")); ++f) h.Advance(0.1f, DT);
    EXPECT_FALSE(scene);

    // The next chest counts to five.
    WinAndContinue(5);
    EXPECT_EQ(ChestCount(), "0/5");
    h.Advance(0.6f, DT);
    EXPECT_EQ(ChestCount(), "1/5");
}

TEST_F(LevelChestTest, ACountPastTheTargetFromOlderDataShowsTheLastStepAndOpens) {
    // One chest opened means a target of five. The stored 7 is past it, so the bar is held to its
    // last step, from 4/5 to 5/5, and never reads 7/5.
    Save().levelChestCountId = 1;
    Save().ticketChestCount = 7;
    OpenChest();
    EXPECT_EQ(ChestCount(), "4/5");
    h.Advance(0.6f, DT);
    EXPECT_EQ(ChestCount(), "5/5");
    h.Advance(0.6f, DT);
    EXPECT_TRUE(Shown(POPUPS + "PopupChestPrize"));
    EXPECT_EQ(PrizeRows(), std::vector<std::string>{"Ticket"}) << "the second chest pays tickets";
}

// The count of opened chests to put in the record, and the single prize row expected for it.
struct RotationCase {
    int chestsOpened;
    const char* row;
};

TEST_F(LevelChestTest, PrizesFollowTheRotation) {
    // The rotation has five places: 5 gives the same row as 0, and 6 the same as 1. Place 2 is
    // left out because it may give either of two rows; the next test covers it. A negative count
    // is treated as the first place, so -3 pays silver tickets, yet it still moves on by one, to
    // -2.
    const RotationCase cases[] = {{0, "SilverTicket"}, {1, "Ticket"}, {3, "GoldenScrew"},  {4, "Background"},
                                  {5, "SilverTicket"}, {6, "Ticket"}, {-3, "SilverTicket"}};
    for (const RotationCase& c : cases) {
        SCOPED_TRACE("chests opened " + std::to_string(c.chestsOpened));
        Save().levelChestCountId = c.chestsOpened;
        Prize().SetupAuto();
        // All cases run on the same popup, so a list of exactly one row also shows that the row of
        // the case before was switched off.
        EXPECT_EQ(PrizeRows(), std::vector<std::string>{c.row});
        EXPECT_EQ(Save().levelChestCountId, c.chestsOpened + 1);
    }
}

TEST_F(LevelChestTest, TheSkinPrizeUnlocksAndSelectsALockedPlateOrScrewLook) {
    const size_t plates = GameConfig::instance->allBaseplateSprs.size();
    const size_t screws = GameConfig::instance->screwTypeData.allScrewTypes.size();
    // With entry 0 unlocked below, a table needs a second entry to leave something to win.
    ASSERT_GE(plates, 2u);
    ASSERT_GE(screws, 2u);
    // The prize may be a plate or a screw look, so several rounds are played and either is
    // accepted. The locks are laid again each round because the prize before has opened one.
    for (int round = 0; round < 6; ++round) {
        Save().baseplateUnlockStatus.assign(plates, false);
        Save().baseplateUnlockStatus[0] = true;
        Save().screwUnlockStatus.assign(screws, false);
        Save().screwUnlockStatus[0] = true;
        Save().levelChestCountId = 2;
        Prize().SetupAuto();
        const std::vector<std::string> rows = PrizeRows();
        ASSERT_EQ(rows.size(), 1u);
        if (rows[0] == "Baseplate") {
            // Entry 0 was unlocked from the start, so a drawn plate has index 1 or higher, and it
            // becomes the selected one as well.
            ASSERT_GE(Save().currentBaseplate, 1);
            EXPECT_TRUE(Save().baseplateUnlockStatus[static_cast<size_t>(Save().currentBaseplate)]);
        } else {
            ASSERT_EQ(rows[0], "Screw");
            ASSERT_GE(Save().currentScrew, 1);
            EXPECT_TRUE(Save().screwUnlockStatus[static_cast<size_t>(Save().currentScrew)]);
        }
        EXPECT_EQ(Save().levelChestCountId, 3);
    }
}

TEST_F(LevelChestTest, WithEverySkinUnlockedTheSkinPrizeBecomesSilverTicketsAndSkipsTheScrews) {
    UnlockAllSkins();
    Save().levelChestCountId = 2;
    // Four wins are on the bar and the target is five, so this opening adds the fifth and the box
    // opens.
    Save().ticketChestCount = 4;
    const int silver = Save().silverTicket;
    const int golden = Save().goldenScrew;
    OpenChest();
    // Long enough for the bar to fill and for the half second between the box and the prize.
    h.Advance(1.3f, DT);
    ASSERT_TRUE(Shown(POPUPS + "PopupChestPrize"));
    EXPECT_EQ(PrizeRows(), std::vector<std::string>{"SilverTicket"});
    EXPECT_EQ(Save().silverTicket, silver + Prize().silverTicketReward);
    // A normal prize moves the count by one, from 2 to 3. The fallback moves it by two, so place 3
    // is passed over and the golden screw balance stays as it was.
    EXPECT_EQ(Save().levelChestCountId, 4) << "the golden screws of the next place are skipped";
    EXPECT_EQ(Save().goldenScrew, golden);
}

TEST_F(LevelChestTest, TheBackgroundPrizeUnlocksOnlyAdBackgroundsAndKeepsTheSelectedOne) {
    const auto& skins = GameConfig::instance->bgDataScript.allBgSkins;
    Save().backgroundSkinUnlockStatus.assign(skins.size(), false);
    Save().backgroundSkinUnlockStatus[0] = true;
    const int selected = Save().currentBackgroundSkin;
    // A copy, because the prize changes the list in place and the loop below compares the two
    // entry by entry.
    std::vector<bool> before = Save().backgroundSkinUnlockStatus;
    Save().levelChestCountId = 4;
    Prize().SetupAuto();
    EXPECT_EQ(PrizeRows(), std::vector<std::string>{"Background"});
    int unlocked = 0;
    for (size_t i = 0; i < skins.size(); ++i)
        if (Save().backgroundSkinUnlockStatus[i] != before[i]) {
            ++unlocked;
            EXPECT_EQ(skins[i].purchaseMethod, BgPurchaseMethod::ADS) << "background " << i;
        }
    EXPECT_EQ(unlocked, 1);
    // Unlike a plate or a screw look, a won background is not put to use at once.
    EXPECT_EQ(Save().currentBackgroundSkin, selected);

    // With every ad background taken the prize falls back to silver tickets.
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i].purchaseMethod == BgPurchaseMethod::ADS) Save().backgroundSkinUnlockStatus[i] = true;
    // The first prize moved the count on, so it is set back to the background's place.
    Save().levelChestCountId = 4;
    Prize().SetupAuto();
    EXPECT_EQ(PrizeRows(), std::vector<std::string>{"SilverTicket"});
    // The fallback again moves two places, from 4 to 6, passing over place 5, which pays silver
    // tickets itself.
    EXPECT_EQ(Save().levelChestCountId, 6);
}

// Unlock lists longer than their tables (an older record, a shorter table shipped later) never give an
// index the table does not have.
TEST_F(LevelChestTest, UnlockListsLongerThanTheirTablesDrawOnlyFromTheTables) {
    UnlockAllSkins();
    // Growing a list keeps its true flags and adds false ones at the end, so the locked entries
    // lie past the table. This needs tables of fewer than 12 entries; a longer one would have its
    // list cut instead.
    Save().baseplateUnlockStatus.resize(12, false);
    Save().screwUnlockStatus.resize(12, false);
    Save().backgroundSkinUnlockStatus.assign(GameConfig::instance->bgDataScript.allBgSkins.size(), true);
    Save().backgroundSkinUnlockStatus.resize(12, false);
    EXPECT_TRUE(PopupChestPrize::LockedBaseplates().empty());
    EXPECT_TRUE(PopupChestPrize::LockedScrews().empty());
    EXPECT_TRUE(PopupChestPrize::LockedBackgrounds().empty());
    EXPECT_FALSE(FormGame::Current()->popupLevelChest->CheckSkinTarget());
    // The two places that draw from unlock lists: 2 for plates and screw looks, 4 for backgrounds.
    for (int chest : {2, 4}) {
        Save().levelChestCountId = chest;
        Prize().SetupAuto();
        EXPECT_EQ(PrizeRows(), std::vector<std::string>{"SilverTicket"}) << "chest " << chest;
    }
}

// Each skin kind hands over to the other when it has none left; with neither, the prize is silver tickets
// instead of the two handing over to each other forever.
TEST_F(LevelChestTest, ASkinPrizeWithNothingLockedFallsBackInsteadOfLoopingForever) {
    UnlockAllSkins();
    const int silver = Save().silverTicket;
    Prize().SetupBaseplate();
    EXPECT_EQ(PrizeRows(), std::vector<std::string>{"SilverTicket"});
    Prize().SetupScrew();
    // Both calls paid out, one from the plate side and one from the screw side, hence twice the
    // reward.
    EXPECT_EQ(Save().silverTicket, silver + 2 * Prize().silverTicketReward);
    // The plate prize hands over to a screw look while one is left.
    Save().screwUnlockStatus[1] = false;
    Prize().SetupBaseplate();
    EXPECT_TRUE(Save().screwUnlockStatus[1]);
    EXPECT_EQ(Save().currentScrew, 1);
}

TEST_F(LevelChestTest, TheTicketEntryPointKeepsItsIndexInRangeAndAnEmptyTableGrantsNothing) {
    PopupChestPrize& prize = Prize();
    prize.ticketRewards = {4, 6};
    Save().ticketChestId = 0;
    const int tickets = Save().ticket;
    // The index moves from 0 to 1 after the first prize and then stays on the last entry, so the
    // table {4, 6} pays 4, 6 and 6 again.
    const int expected[] = {4, 6, 6};
    int total = tickets;
    for (int amount : expected) {
        prize.Setup(true, false);
        total += amount;
        EXPECT_EQ(Save().ticket, total);
        EXPECT_LE(Save().ticketChestId, 1);
    }
    Save().ticketChestId = 40;  // an index from older data
    prize.Setup(true, false);
    // Index 40 is pulled back to the last entry, which pays 6 and leaves 1 in the record.
    EXPECT_EQ(Save().ticket, total + 6);
    EXPECT_EQ(Save().ticketChestId, 1);

    // With no entries there is no last one to fall back on: the balance and the index stay put and
    // no prize row is shown.
    prize.ticketRewards.clear();
    Save().ticketChestId = 0;
    prize.Setup(true, false);
    EXPECT_EQ(Save().ticket, total + 6);
    EXPECT_EQ(Save().ticketChestId, 0);
    EXPECT_TRUE(PrizeRows().empty());
}

}  // namespace
