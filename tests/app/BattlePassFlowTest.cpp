/*
 * Plays the battle pass inside the whole game: the harness boots a scene, the clock is set by
 * hand, buttons are tapped, and results are read from labels, balances, the live state and the
 * stored text. Boot must come first, because the helpers reach the pass and the save record
 * through instances of the running game. GoHome and OpenFromHome then lead to the popup where a
 * test needs it. Tests write tiers and points straight into State() to skip earning them, and the
 * end-of-season ones move the clock and call CheckBattlePassSeason before the pass opens.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "battlepass/BattlePassCellUI.h"
#include "battlepass/BattlePassEndGameUI.h"
#include "battlepass/BattlePassManager.h"
#include "battlepass/BonusItemUI.h"
#include "battlepass/HomeBattlePassUI.h"
#include "battlepass/PopupBattlePassController.h"
#include "battlepass/PopupBattlePassInfo.h"
#include "battlepass/PopupClaimBattlePass.h"
#include "battlepass/PopupSystemBattlePass.h"
#include "battlepass/PopupSystemBattlePassTablet.h"
#include "board/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/json/JsonRecord.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/IBattlePassManager.h"
#include "foundation/Seam.h"
#include "foundation/UIManager.h"
#include "foundation/UserConfigManager.h"
#include "platform/PlatformServices.h"
#include "platform/RemoteConfig.h"
#include "platform/ScriptedPurchases.h"
#include "support/GameHarness.h"
#include "support/TempFolder.h"

namespace {

// The waiting loops count frames of this length, so 300 of them give up after 10 seconds of game
// time.
constexpr float DT = 1.0f / 30.0f;
const std::string HOME_BUTTON = "HomeCanvas/FormHome/LeftColumn/BattlePass";

bool Active(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

// Walks from the object up to its root and puts each parent's name in front, giving the
// "Root/Child/Leaf" form that the harness looks objects up by. Null gives an empty path.
std::string PathOf(const engine::GameObject* go) {
    std::string path;
    for (const engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
    return path;
}

// The whole game with the season it ships (twelve tiers from 1 Dec 2026, 28 running and 2 break days),
// the pass on for a player at level 5.
class BattlePassFlowTest : public testing::Test {
protected:
    void TearDown() override {
        // Some tests have already stopped the game, so Stop must bear a second call. The game ends
        // before its store is taken away, and the store's folder goes last.
        h.Stop();
        platform::PlatformServices::SetPurchases(nullptr);
        if (!storeDir.empty()) std::filesystem::remove_all(storeDir);
    }
    // Starts a scene and runs until the pass has checked its season.
    void Boot(const std::string& scene, const GameHarness::Options& options = {}) {
        h.Start(scene, options);
        h.clock().SetLocal(bootDate[0], bootDate[1], bootDate[2], 12, 0, 0);
        // Levels are stored from zero, so 4 is a player at level 5.
        Data().level = 4;
        // Gives up after 600 frames, 20 seconds of game time. Remote config gets a chance to
        // settle before each frame.
        for (int i = 0; i < 600 && !(Pass() && Pass()->isSeasonChecked); ++i) {
            platform::RemoteConfig::DefaultInstance().WaitIdle(5);
            h.Frames(1, DT);
        }
        // ASSERT macros return from the function they stand in, so helpers that use them must be
        // void. Stored returns a value and therefore uses EXPECT_TRUE.
        ASSERT_TRUE(Pass() && Pass()->isSeasonChecked);
        ASSERT_GE(Pass()->TierCount(), 5);
        // A run on a given data folder may find an older save, so only a fresh one must start at
        // passID 1.
        if (options.dataDir.empty()) ASSERT_EQ(State().passID, 1) << "the first tier asks nothing";
    }
    void GoHome() {
        engine::SceneManager::LoadScene(static_cast<int>(Scene::Home));
        // After Boot("Home") an earlier screen's Instance may end this wait at once; the second of
        // frames that follows then covers the reload.
        for (int i = 0; i < 200 && !HomeBattlePassUI::Instance; ++i) h.Frames(1, DT);
        h.Advance(1.0f, DT);
    }
    // Takes a zero-based tier and the first item of its free or master list; at() throws if either
    // is absent.
    const BonusItems& Reward(int tier, bool master) {
        const BattlePassModel& t = Pass()->Season().listBattlePassModel.at(tier);
        return master ? t.listVipItem.at(0) : t.listFreeItem.at(0);
    }
    int Balance(RewardType type) {
        switch (type) {
            case RewardType::TICKET: return Data().ticket;
            case RewardType::SILVER_TICKET: return Data().silverTicket;
            case RewardType::GOLDEN_SCREW: return Data().goldenScrew;
            // Such a type reads 0 before and after a claim, so the first-row check would fail on a
            // reward of that type with a non-zero amount.
            default: return 0;
        }
    }
    BattlePassManager* Pass() { return BattlePassManager::Peek(); }
    BattlePassSaveModel& State() { return Pass()->State(); }
    // Reads back the saved text and not the live object, so a test can tell a change that was
    // saved from one that is only in memory.
    BattlePassSaveModel Stored() {
        BattlePassSaveModel stored;
        EXPECT_TRUE(engine::FromJsonText(
            engine::PlayerPrefs::GetString(BattlePassManager::DATA_BATTLE_PASS_SAVED, ""), stored));
        return stored;
    }
    DataManager::Data& Data() { return DataManager::instance->dataSaved; }
    // Null also while the popup exists but is hidden, so a null result means that the pass is not
    // open.
    PopupBattlePassController* Popup() {
        PopupBattlePassController* popup = PopupBattlePassController::Instance.get();
        return Active(popup ? popup->gameObject() : nullptr) ? popup : nullptr;
    }
    // Taps the home button and waits for the popup to load its rows.
    void OpenFromHome() {
        ASSERT_TRUE(h.Click(HOME_BUTTON));
        for (int i = 0; i < 120 && !(Popup() && Popup()->isInit); ++i) h.Frames(1, DT);
        ASSERT_TRUE(Popup() && Popup()->isInit);
    }
    void Screenshot(const std::string& name) {
        // Pictures are written only when the variable is set, so an ordinary run leaves none
        // behind.
        if (const char* dir = std::getenv("PLANKORA_SCREENSHOT_DIR")) h.Screenshot(std::string(dir) + "/" + name);
    }

    GameHarness h;
    std::string storeDir;
    // Changed before a second Boot to start the game again on a later day.
    int bootDate[3] = {2026, 12, 3};  // the game clock's day at each start
};

TEST_F(BattlePassFlowTest, TheHomeButtonShowsTheShareDoneAndOpensThePassWithARowPerTier) {
    Boot("Home");
    GoHome();
    // passID is the zero-based id of the tier being filled, which is also the number of tiers
    // reached: 3 means that tiers 0, 1 and 2 are reached and tier 3 has 4 points so far.
    State().passID = 3;
    State().numbPoint = 4;
    State().seasonPoint = 24;
    // The state was written directly, so the button is told to count again.
    HomeBattlePassUI::Instance->ReloadNotifi();
    h.Frames(2, DT);
    ASSERT_TRUE(Active(h.Find(HOME_BUTTON)));
    EXPECT_EQ(h.ReadText(HOME_BUTTON + "/Noti/Count"), "3") << "three free rewards to claim";
    // Noon on 3 December is 2.5 days after the season's start on the 1st, and 28 - 2.5 = 25.5.
    EXPECT_EQ(h.ReadText(HOME_BUTTON + "/Tag/Time"), "25d12h") << "25.5 running days left";
    Screenshot("battle-pass-home.png");

    OpenFromHome();
    PopupBattlePassController* popup = Popup();
    EXPECT_EQ(popup->listBattlePassCell.size(), static_cast<size_t>(Pass()->TierCount()));
    EXPECT_EQ(popup->lblLevel->text(), "03");
    EXPECT_EQ(popup->lblProgress->text(), "4/" + std::to_string(Pass()->FindTier(3)->requestValue));
    EXPECT_EQ(popup->lblNumbFree->text(), "03");
    EXPECT_TRUE(Active(popup->popupBuyMasterPass.get())) << "the master-pass offer opens by itself once a run";
    h.Advance(0.5f, DT);
    // The offer lies over the rows, so it has to be closed before a row can be tapped.
    ASSERT_TRUE(h.Click(popup->popupBuyMasterPass->transform()->Find("Panel/Close")->gameObject()->GetComponent<engine::Button>()));
    h.Advance(0.5f, DT);
    EXPECT_EQ(popup->listBattlePassCell[5]->lblLevel->text(), "05");
    Screenshot("battle-pass-popup.png");

    // The first row's free reward, tapped as a player does.
    const BonusItems reward = Reward(0, false);
    const int before = Balance(reward.bonusItemTypes);
    // Position 1 is the top of the list; the first row must be in view for the tap to reach it.
    popup->shopScrollRect->SetVerticalNormalizedPosition(1);
    h.Frames(2, DT);
    BattlePassCellUI* first = popup->listBattlePassCell[0].get();
    ASSERT_TRUE(h.Click(first->freeBonusItem->button.get()));
    h.Advance(3.0f, DT);  // the tokens' fly
    ASSERT_TRUE(h.Click(first->freeBonusItem->button.get()));  // a second tap pays nothing
    h.Advance(3.0f, DT);
    EXPECT_EQ(Balance(reward.bonusItemTypes), before + reward.itemValue1);
    // Claims are kept as zero-based tier ids. One entry after two taps shows that the second was
    // not recorded either, and the free count falls from 3 to 2.
    EXPECT_EQ(Stored().freeBonusClaimed, std::vector<int>{0});
    EXPECT_EQ(popup->lblNumbFree->text(), "02");
}

TEST_F(BattlePassFlowTest, TheEndOfLevelPanelBanksTheLevelsPointsAndOpensThePassOnALevelUp) {
    Boot("Game");
    h.Advance(1.0f, DT);
    Data().isNextLevel = true;
    State().numbPoint = Pass()->FindTier(1)->requestValue - 20;  // 25 points complete tier 1 with 5 over
    Seam<IBattlePassManager>::Get()->AddWoodsDrop(25);  // as the board reports fallen plates
    LevelManager::instance->Victory();
    BattlePassEndGameUI* panel = nullptr;
    // The panel is fetched again each frame until it exists; the assignment inside the condition
    // keeps the pointer for the steps below.
    for (int i = 0; i < 300 && !(panel = BattlePassEndGameUI::Peek()); ++i) h.Frames(1, DT);
    ASSERT_NE(panel, nullptr) << "the win popup opens the panel";
    h.Advance(2.0f, DT);
    // 28 points are now pending. The panel must take off its own 25, leaving 3; setting the
    // pending count to zero would lose these.
    Seam<IBattlePassManager>::Get()->AddWoodsDrop(3);  // while the panel banks the 25 it showed
    Screenshot("battle-pass-end-of-level.png");
    for (int i = 0; i < 300 && !panel->IsFinished(); ++i) h.Frames(1, DT);
    ASSERT_TRUE(panel->IsFinished());
    // Ten falling counts in steps of 2 or 3 that add up to 25. The 3 late points do not enter the
    // sequence.
    EXPECT_EQ(panel->flownRemains, (std::vector<int>{23, 20, 17, 15, 13, 10, 7, 5, 3, 0}));
    EXPECT_EQ(Pass()->numbWoodsClaim, 3) << "only what the panel banked leaves the pending points";
    h.Advance(1.0f, DT);
    // Tier 1 was 20 points short, so 25 complete it and carry 5 into tier 2. The season and
    // overall totals count the whole 25 and began at 0 in this fresh save.
    EXPECT_EQ(State().passID, 2);
    EXPECT_EQ(State().numbPoint, 5);
    EXPECT_EQ(State().seasonPoint, 25);
    EXPECT_EQ(State().totalPoint, 25);
    EXPECT_EQ(Stored().passID, 2);
    EXPECT_NE(Popup(), nullptr) << "the level-up opens the pass";
}

TEST_F(BattlePassFlowTest, PointsLeftPendingByALevelAreBankedOnTheHomeScreen) {
    Boot("Game");
    h.Advance(1.0f, DT);
    Seam<IBattlePassManager>::Get()->AddWoodsDrop(12);
    // Leaving the level without a victory means no panel banks the 12 points, so the home screen
    // has to.
    GoHome();
    EXPECT_EQ(Pass()->numbWoodsClaim, 0);
    // 12 points are fewer than tier 1 asks, so they stay as progress and passID does not move.
    EXPECT_EQ(State().passID, 1);
    EXPECT_EQ(State().numbPoint, 12);
    EXPECT_EQ(Stored().numbPoint, 12);
    EXPECT_EQ(Stored().seasonPoint, 12);
    EXPECT_EQ(Stored().totalPoint, 12);
    EXPECT_EQ(Popup(), nullptr) << "banked without the panel or the popup";
}

TEST_F(BattlePassFlowTest, TheEndedSeasonPaysEachCurrencyOnceUnderRepeatedBackPresses) {
    // Each turn is a whole game of its own, booted and stopped inside the loop, so the second
    // starts from a fresh save.
    for (int master : {0, 1}) {
        SCOPED_TRACE(master ? "with the master pass" : "free track only");
        Boot("Home");
        GoHome();
        // Tiers 0..3 reached, tier 0's free reward claimed; the season's points fill the bank.
        BattlePassSaveModel& s = State();
        s.passID = 4;
        s.numbPoint = 4;
        // Enough for three full banks with one point over. Only the master pass is paid for them,
        // hence the 3 golden screws added to its dues below.
        s.seasonPoint = 3 * Pass()->Season().battlePassBankModel.requestVaue + 1;
        s.freeBonusClaimed = {0};
        s.buyVipPass = master;
        std::map<RewardType, int> due;
        // Starts at tier 1 because tier 0's free reward is already claimed. The master rewards
        // below start at 0, as none of those are.
        for (int tier = 1; tier < 4; ++tier) due[Reward(tier, false).bonusItemTypes] += Reward(tier, false).itemValue1;
        if (master) {
            for (int tier = 0; tier < 4; ++tier) due[Reward(tier, true).bonusItemTypes] += Reward(tier, true).itemValue1;
            due[RewardType::GOLDEN_SCREW] += 3;
        }
        std::map<RewardType, int> before;
        for (RewardType type : {RewardType::TICKET, RewardType::SILVER_TICKET, RewardType::GOLDEN_SCREW})
            before[type] = Balance(type);
        // Season 0 takes 28 + 2 = 30 days from 1 December, so the next begins on 31 December and 2
        // January lies inside it.
        h.clock().SetLocal(2027, 1, 2, 12, 0, 0);  // season 1
        Pass()->CheckBattlePassSeason();
        // Status 2 marks an ended season whose rewards are still owed; the season number moves on
        // only after the claim.
        ASSERT_EQ(State().status, 2);
        OpenFromHome();
        PopupClaimBattlePass* claim = Popup()->popupClaimEndSeason->GetComponent<PopupClaimBattlePass>();
        ASSERT_TRUE(Active(claim->gameObject()));
        h.Advance(0.6f, DT);
        if (master) Screenshot("battle-pass-end-of-season.png");
        // Six presses in 12 frames, 0.4 seconds in all. The key is released for a frame each time
        // so that every press is a new one.
        for (int i = 0; i < 6; ++i) {
            engine::Input::InjectKeyDown(engine::KeyCode::Escape);
            h.Frames(1, DT);
            engine::Input::InjectKeyUp(engine::KeyCode::Escape);
            h.Frames(1, DT);
        }
        h.Advance(6.0f, DT);
        // A currency with nothing owed gets 0 from the map, so it must not have changed at all.
        for (RewardType type : {RewardType::TICKET, RewardType::SILVER_TICKET, RewardType::GOLDEN_SCREW})
            EXPECT_EQ(Balance(type) - before[type], due[type]) << static_cast<int>(type);
        EXPECT_EQ(State().season, 1);
        EXPECT_EQ(State().status, 0);
        EXPECT_EQ(State().passID, 1);
        EXPECT_EQ(State().buyVipPass, 0) << "the master pass is taken again each season";
        EXPECT_FALSE(Active(claim->gameObject()));
        h.Stop();
    }
}

TEST_F(BattlePassFlowTest, TheMasterPassBoughtFromTheOfferIsGrantedAndSavedAtOnceAndShownJustAfter) {
    storeDir = TestOwnPath("plankora-battle-pass-store");
    // Purchases left by an earlier run would still be in the ledger, so the folder is cleared
    // first.
    std::filesystem::remove_all(storeDir);
    auto store = std::make_shared<platform::ScriptedPurchases>(storeDir);
    platform::PlatformServices::SetPurchases(store);  // the game sets its delivery handler on it
    Boot("Home");
    GoHome();
    State().passID = 3;
    OpenFromHome();
    PopupBattlePassController* popup = Popup();
    h.Advance(0.5f, DT);
    ASSERT_TRUE(Active(popup->popupBuyMasterPass.get()));
    Screenshot("battle-pass-offer.png");
    ASSERT_TRUE(h.Click(popup->btnBuyMasterPass->GetComponent<engine::Button>()));
    // Stops on the very frame of the grant. The stored copy is then read with no frame in between,
    // so a save put off until later would be caught.
    for (int i = 0; i < 10 && State().buyVipPass == 0; ++i) h.Frames(1, DT);
    ASSERT_EQ(State().buyVipPass, 1);
    EXPECT_EQ(Stored().buyVipPass, 1) << "saved with the grant, before the store forgets the purchase";
    // The purchase is confirmed to the store by now, which is why the grant has to be in the save
    // already.
    EXPECT_TRUE(store->Ledger().Unconfirmed().empty());
    EXPECT_TRUE(Data().isPurchaseIAP);
    h.Advance(0.3f, DT);
    EXPECT_TRUE(Active(popup->vipActiveObj.get()));
    EXPECT_FALSE(Active(popup->iapObj.get()));
    EXPECT_FALSE(Active(popup->popupBuyMasterPass.get()));
    // Tiers 0 to 2 are reached and none of their master rewards is claimed, which makes 3.
    EXPECT_EQ(popup->lblNumbVip->text(), "03") << "the reached master rewards light up";
    EXPECT_TRUE(popup->listBattlePassCell[0]->canClaimVipBonus);
    // The offer's object was found inactive above, and the harness reports a tap on it as not
    // delivered.
    EXPECT_FALSE(h.Click(popup->iapObj->GetComponent<engine::Button>())) << "the offer cannot open again";
}

TEST_F(BattlePassFlowTest, TheHelpRevealsItsStepsOneByOneAndOnlyThenCanBeClosed) {
    Boot("Home");
    GoHome();
    State().buyVipPass = 1;  // no offer over the popup
    OpenFromHome();
    ASSERT_TRUE(h.Click(h.Find(PathOf(Popup()->gameObject()) + "/Panel/Info")->GetComponent<engine::Button>()));
    h.Frames(2, DT);
    // Held as a Ref and not a bare pointer, because the last check looks at it after the popup may
    // have been destroyed.
    engine::Ref<PopupBattlePassInfo> info(engine::FindObjectOfType<PopupBattlePassInfo>());
    ASSERT_TRUE(info);
    ASSERT_EQ(info->canvasItemInfo.size(), 3u);
    // With the two frames above this is about 4.07 seconds, just short of 4.2. The next 0.4
    // seconds pass the mark.
    h.Advance(4.0f, DT);
    EXPECT_FALSE(Active(info->btnClose.get())) << "3 steps take 4.2 s";
    // The background closes the help too, so it must be held back as long as the button is.
    EXPECT_FALSE(info->btnCloseBg->interactable);
    h.Advance(0.4f, DT);
    ASSERT_TRUE(Active(info->btnClose.get()));
    Screenshot("battle-pass-help.png");
    for (const auto& step : info->canvasItemInfo) EXPECT_TRUE(Active(step->gameObject()));
    ASSERT_TRUE(h.Click(info->btnClose->GetComponent<engine::Button>()));
    h.Advance(1.0f, DT);
    EXPECT_TRUE(!info || !Active(info->gameObject())) << "closed (or gone)";
}

// Covers a purchase that lands while a payment is running: the free column must not be paid again,
// and the master column must not be missed.
TEST_F(BattlePassFlowTest, BuyingTheMasterPassWhileTheFreeColumnPaysPaysEachColumnOnce) {
    storeDir = TestOwnPath("plankora-battle-pass-store");
    std::filesystem::remove_all(storeDir);
    platform::PlatformServices::SetPurchases(std::make_shared<platform::ScriptedPurchases>(storeDir));
    Boot("Home");
    GoHome();
    State().passID = 3;
    State().numbPoint = 4;
    std::map<RewardType, int> due;
    // Tiers 0 to 2 are reached and nothing is claimed, so both tracks owe all three. No season
    // points are set, so no bank payment is added.
    for (int tier = 0; tier < 3; ++tier) {
        due[Reward(tier, false).bonusItemTypes] += Reward(tier, false).itemValue1;
        due[Reward(tier, true).bonusItemTypes] += Reward(tier, true).itemValue1;
    }
    std::map<RewardType, int> before;
    for (RewardType type : {RewardType::TICKET, RewardType::SILVER_TICKET, RewardType::GOLDEN_SCREW})
        before[type] = Balance(type);
    h.clock().SetLocal(2027, 1, 2, 12, 0, 0);
    Pass()->CheckBattlePassSeason();
    ASSERT_EQ(State().status, 2);
    OpenFromHome();
    PopupClaimBattlePass* claim = Popup()->popupClaimEndSeason->GetComponent<PopupClaimBattlePass>();
    h.Advance(0.6f, DT);
    ASSERT_TRUE(h.Click(claim->btnClaim->GetComponent<engine::Button>()));
    // One frame is enough to start the payment but not to finish it, so the purchase below falls
    // in the middle.
    h.Frames(1, DT);
    ASSERT_TRUE(claim->isClaimItem) << "the free column pays";
    ASSERT_TRUE(h.Click(claim->btnClaimVip->GetComponent<engine::Button>()));  // bought meanwhile
    h.Advance(4.0f, DT);  // both columns fly
    EXPECT_EQ(State().buyVipPass, 1);
    EXPECT_FALSE(Active(claim->btnClaimVip.get()));
    ASSERT_TRUE(Active(claim->btnClose.get()));
    // Closing settles the season. The balances are compared after it, so a second payment made on
    // closing would show up.
    ASSERT_TRUE(h.Click(claim->btnClose->GetComponent<engine::Button>()));
    h.Advance(4.0f, DT);
    for (RewardType type : {RewardType::TICKET, RewardType::SILVER_TICKET, RewardType::GOLDEN_SCREW})
        EXPECT_EQ(Balance(type) - before[type], due[type]) << static_cast<int>(type);
    EXPECT_EQ(State().season, 1);
    EXPECT_EQ(State().status, 0);
}

TEST_F(BattlePassFlowTest, ClosingThePassAtTheSeasonsEndBringsThePlayerBackOnceNotOnEveryClose) {
    Boot("Home");
    GoHome();
    State().passID = 3;
    State().numbPoint = 4;
    h.clock().SetLocal(2027, 1, 2, 12, 0, 0);
    Pass()->CheckBattlePassSeason();
    ASSERT_EQ(State().status, 2);
    // Counts the active popups in the scene and not just the current Instance, so a second copy
    // opened by mistake would be noticed.
    auto openPopups = [] {
        int n = 0;
        for (PopupBattlePassController* p : engine::FindObjectsOfType<PopupBattlePassController>()) n += Active(p->gameObject());
        return n;
    };
    // The pass closes before the ended season is settled (its claim panel never opened, say).
    HomeBattlePassUI::Instance->ReloadNotifi();
    // Refreshing the button in an ended season opens the pass without a tap.
    h.Advance(1.0f, DT);
    EXPECT_EQ(h.ReadText(HOME_BUTTON + "/Tag/Time"), "End");
    ASSERT_EQ(openPopups(), 1) << "back into the pass to settle the season";
    // Hidden by hand, so that CloseAction leaves with the season still unsettled.
    Popup()->popupClaimEndSeason->SetActive(false);
    Popup()->CloseAction();
    h.Advance(1.0f, DT);
    EXPECT_EQ(openPopups(), 0) << "a second close lets the player go";
    ASSERT_TRUE(h.Click(HOME_BUTTON));
    h.Advance(0.5f, DT);
    EXPECT_EQ(openPopups(), 1) << "a tap still opens it";
}

TEST_F(BattlePassFlowTest, AGameStoppedWithTheClaimPanelOpenFindsTheEndedSeasonStillOwedAtTheNextStart) {
    GameHarness::Options options;
    options.dataDir = TestOwnPath("plankora-battle-pass-restart");
    // Clears what a failed run may have left. This folder is not storeDir, so TearDown does not
    // remove it and the test does so at its end.
    std::filesystem::remove_all(options.dataDir);
    Boot("Home", options);
    GoHome();
    State().passID = 3;
    State().numbPoint = 4;
    h.clock().SetLocal(2027, 1, 2, 12, 0, 0);
    Pass()->CheckBattlePassSeason();
    OpenFromHome();
    ASSERT_TRUE(Active(Popup()->popupClaimEndSeason.get()));
    h.Advance(0.6f, DT);
    h.Stop();  // before anything was claimed

    // By the calendar this is season 1, yet the save must stay at season 0 with status 2 until the
    // rewards are claimed.
    bootDate[0] = 2027, bootDate[1] = 1, bootDate[2] = 2;
    Boot("Home", options);
    EXPECT_EQ(State().status, 2);
    EXPECT_EQ(State().season, 0);
    EXPECT_EQ(State().passID, 3) << "the ended season's rewards are still owed";
    h.Stop();
    std::filesystem::remove_all(options.dataDir);
}

TEST_F(BattlePassFlowTest, AScreenTwoThirdsAsWideAsItIsTallGetsTheTabletLayout) {
    struct Case {
        int width, height;
        bool tablet;
    };
    // Width over height is 0.667, 0.5625 and 0.75. The first case sits right on the two-thirds
    // limit and must still count as a tablet.
    for (const Case& c : {Case{1080, 1620, true}, Case{1080, 1920, false}, Case{1200, 1600, true}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        GameHarness::Options options;
        options.width = c.width;
        options.height = c.height;
        Boot("Home", options);
        GoHome();
        OpenFromHome();
        engine::GameObject* root = Popup()->gameObject();
        // Both components are checked, so a popup that carried the two layouts at once would fail.
        EXPECT_EQ(root->GetComponent<PopupSystemBattlePassTablet>() != nullptr, c.tablet);
        EXPECT_EQ(root->GetComponent<PopupSystemBattlePass>() != nullptr, !c.tablet);
        h.Stop();
    }
}

TEST_F(BattlePassFlowTest, ThePanelPushedAsideByADragDoesNotOpenThePassButATapAfterDoes) {
    Boot("Game");
    h.Advance(1.0f, DT);
    Data().isNextLevel = true;
    Seam<IBattlePassManager>::Get()->AddWoodsDrop(1);  // no level-up: the pass does not open by itself
    LevelManager::instance->Victory();
    BattlePassEndGameUI* panel = nullptr;
    for (int i = 0; i < 300 && !(panel = BattlePassEndGameUI::Peek()); ++i) h.Frames(1, DT);
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 300 && !panel->IsFinished(); ++i) h.Frames(1, DT);
    h.Advance(0.35f, DT);  // saved: the card's button opens the pass from now on, until it slides out
    // Kept as a path, so the later tap finds the card wherever the drag has left it.
    const std::string card = PathOf(panel->battlePassInfo->gameObject());
    const engine::Vector2 centre = h.ScreenCentre(card);
    // The drag starts and ends with a press and a release, as a tap does; only the 120 units of
    // movement between them tell the two apart.
    h.Drag(centre, centre + engine::Vector2{120, 0}, 6);
    h.Frames(1);
    EXPECT_EQ(Popup(), nullptr) << "the release after a drag is no tap";
    h.Advance(0.2f, DT);
    // The card must still be on screen here, so the waits since the panel finished are kept short.
    ASSERT_TRUE(h.Click(card));
    h.Frames(3);
    EXPECT_NE(Popup(), nullptr);
}

}  // namespace
