/*
 * Plays the home screen's skin popups through button clicks and steps of game time, then checks
 * which popups show and what the saved record holds. Each test boots with a prepared record,
 * reaches a popup, clicks through it and reads back the unlock flags or the text shown. The
 * recurring subject is the handover between popups: a won skin hides the popup it came from, and
 * closing it brings that popup back. Clicks are followed by an advance of time or frames before
 * the result is read, so a test that drops the wait would look at a half-finished transition.
 */
#include <gtest/gtest.h>

#include <string>

#include "ShopFlowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameConst.h"
#include "foundation/GameManager.h"
#include "foundation/OleDate.h"
#include "foundation/UIManager.h"
#include "meta/ItemOffer.h"
#include "meta/DailyRewardCard.h"
#include "meta/PopupDaily.h"
#include "meta/PopupDailySkin.h"
#include "meta/PopupEndlessTreasure.h"
#include "meta/PopupLimitedOffer.h"
#include "meta/PopupShopTicket.h"
#include "meta/PopupSkin.h"
#include "meta/PopupSkinTarget.h"
#include "meta/PopupSkipAds.h"
#include "meta/PopupSpin.h"
#include "meta/PopupTriggerPack.h"
#include "meta/ScrewSkinCard.h"
#include "meta/TreasureEndless.h"
#include "meta/VipPack.h"
#include "platform/AdServices.h"
#include "platform/LocalMediationService.h"
#include "platform/PlatformServices.h"
#include "platform/PurchaseLedger.h"
#include "platform/ScriptedPurchases.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/game/FormGame.h"
#include "screens/home/FormHome.h"
#include "support/GameHarness.h"

namespace {

using namespace shopflow;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class SkinFlowTest : public ShopFlowTest {};

// ---- Skin shop, won-skin and skin-target popups ----

ScrewSkinCard* SkinCard(PopupSkin& shop, int screwID) {
    // Empty entries are skipped. The result is a plain pointer to a card the shop's list holds, so
    // use it while that shop's cards exist.
    for (auto& card : shop.allScrewSkinCards)
        if (card && card->screwID == screwID) return card.get();
    // An id without a card gives null, so a caller that dereferences the result at once relies on
    // the card being there.
    return nullptr;
}

TEST_F(SkinFlowTest, ASkinReachedByLevelLightsTheBadgeAndChoosingItCelebratesAndReopensTheShop) {
    // The two boots bracket the threshold: the badge is dark at level 3 and lit at 4, so reaching
    // the target exactly is enough.
    Boot([] { DataManager::instance->dataSaved.level = 3; });
    EXPECT_FALSE(Active(Home().skinNoti.get())) << "one level short of the first skin's target";
    Kill();
    Boot([] { DataManager::instance->dataSaved.level = 4; });
    ASSERT_TRUE(Active(Home().skinNoti.get())) << "the skin of target 4 can be taken";

    // The button sits on the badge's parent object, so the click goes there and not to the badge.
    ASSERT_TRUE(h.Click(Home().skinNoti->transform()->parent()->gameObject()->GetComponent<engine::Button>()));
    h.Advance(0.5f);
    PopupSkin& shop = *Home().popupSkin;
    ScrewSkinCard* card = SkinCard(shop, 1);
    ASSERT_NE(card, nullptr);
    // Status 1 is a skin that can be taken and 0 one still locked. After the click the same card
    // reads 3, the skin in use.
    ASSERT_EQ(card->status, 1);
    ASSERT_EQ(SkinCard(shop, 2)->status, 0);
    ASSERT_TRUE(h.Click(card->GetComponent<engine::Button>()));
    h.Advance(0.5f);
    EXPECT_TRUE(Save().screwSkinUnlockStatus[1]);
    EXPECT_EQ(Save().currentScrewSkin, 1);
    EXPECT_EQ(card->status, 3);
    PopupDailySkin& won = *Home().popupDailySkin;
    EXPECT_TRUE(Active(won.popupGO.get()));
    EXPECT_FALSE(Active(shop.popupGO.get())) << "the shop waits behind the won skin";
    EXPECT_EQ(won.screwID, 1);

    ASSERT_TRUE(h.Click(POPUPS + "PopupDailySkin/Panel/Continue"));
    h.Advance(0.5f);
    EXPECT_FALSE(Active(won.popupGO.get()));
    EXPECT_TRUE(Active(shop.popupGO.get())) << "its close reopens the shop";
    EXPECT_EQ(SkinCard(shop, 1)->status, 3);
    // An empty link matters further down, where the same popup opens with nothing behind it and
    // the shop has to stay hidden.
    EXPECT_FALSE(won.prevGo);
    // At level 4 skin 1 is now taken and skin 2 is still locked, so the badge has no reason to
    // stay lit.
    shop.Close();
    h.Advance(0.3f);
    EXPECT_FALSE(Active(Home().skinNoti.get())) << "nothing left to take";

    // Opened without a popup behind it, the won skin sends the armed tokens flying when it closes.
    GameManager& game = *GameManager::instance;
    // Adding the tickets leaves canTicketFly set while the popup is open, so its fall after the
    // click can be put down to the close.
    game.AddReward({{RewardType::TICKET, 3}}, "test");
    Home().OpenPopupDailySkin(2);
    h.Advance(0.5f);
    ASSERT_TRUE(game.canTicketFly);
    ASSERT_TRUE(h.Click(POPUPS + "PopupDailySkin/Panel/Continue"));
    // One frame is enough because the flag drops when the flight starts, not when the tickets
    // land.
    h.Frames(1);
    EXPECT_FALSE(game.canTicketFly) << "the flight started";
    EXPECT_FALSE(Active(shop.popupGO.get()));
}

TEST_F(SkinFlowTest, ALockedSkinTellsItsTargetOrHowElseItIsWon) {
    // Level 0 lies below the first target of 4, so both cards tried here start locked.
    Boot([] { DataManager::instance->dataSaved.level = 0; });
    Home().OpenPopupSkin();
    h.Advance(0.5f);
    PopupSkin& shop = *Home().popupSkin;
    PopupSkinTarget& target = *Home().popupSkinTarget;
    struct Case {
        int screwID;
        const char* param;
        const char* term;
    };
    // Skin 1 is won by level, so its target 4 is passed into the text. Skin 3 is won another way
    // and gets a different term with an empty parameter.
    for (const Case& c : {Case{1, "4", "skin_target_level"}, Case{3, "", "skin_target_other"}}) {
        SCOPED_TRACE(c.screwID);
        ScrewSkinCard* card = SkinCard(shop, c.screwID);
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->status, 0);
        ASSERT_TRUE(h.Click(card->GetComponent<engine::Button>()));
        h.Advance(0.5f);
        ASSERT_TRUE(Active(target.popupGO.get()));
        EXPECT_EQ(target.screwTarget->param1, c.param);
        EXPECT_EQ(target.screwTarget->Term(), c.term);
        EXPECT_FALSE(Save().screwSkinUnlockStatus[static_cast<size_t>(c.screwID)]);
        // Closing the popup makes the next pass meaningful: left open, it would satisfy the active
        // check before the second card was clicked.
        ASSERT_TRUE(h.Click(POPUPS + "PopupSkinTarget/Panel/Continue"));
        h.Advance(0.3f);
    }
}

// A game screen opened directly (`--level`) builds its shop before the data helper wakes: each pack still
// sits in its currency's section, sells once shown, and the VIP cards show their daily amount.
TEST_F(SkinFlowTest, ASkinFromTheDailyRewardCelebratesThenTheDailyRewardComesBack) {
    Boot([] {
        DataManager::instance->dataSaved.level = 5;
        DataManager::instance->dataSaved.currentDailyReward = 4;  // the fifth card holds a screw skin
    });
    h.Advance(4.5f);  // the visit's automatic popup: the daily reward
    PopupDaily& daily = *Home().popupDaily;
    ASSERT_TRUE(Active(daily.popupGO.get()));
    // Index 4 matches the stored currentDailyReward, so this is the card the claim pays out. Its
    // skin id is read from the card, and the check above 0 confirms that it carries a skin.
    const int skin = daily.allDailyCards[4]->screwID;
    ASSERT_GT(skin, 0);
    // Checked before the claim so that the unlock seen afterwards can come from nothing earlier.
    ASSERT_FALSE(Save().screwSkinUnlockStatus[static_cast<size_t>(skin)]);
    ASSERT_TRUE(h.Click(POPUPS + "PopupDaily/Panel/Claim"));
    h.Advance(0.5f);
    EXPECT_TRUE(Save().screwSkinUnlockStatus[static_cast<size_t>(skin)]);
    // The claim also puts the new skin on, with no separate choice in the shop.
    EXPECT_EQ(Save().currentScrewSkin, skin);
    PopupDailySkin& won = *Home().popupDailySkin;
    ASSERT_TRUE(Active(won.popupGO.get()));
    EXPECT_EQ(won.screwID, skin);
    EXPECT_FALSE(Active(daily.popupGO.get()));
    h.Advance(3.0f);  // the card's silver tickets fly, input blocked meanwhile
    ASSERT_TRUE(Active(won.popupGO.get()));
    ASSERT_TRUE(h.Click(POPUPS + "PopupDailySkin/Panel/Continue"));
    // The daily reward has to be back within two frames of the click, without waiting for a
    // closing animation.
    h.Frames(2);
    EXPECT_TRUE(Active(daily.popupGO.get())) << "the daily reward shows again";
    EXPECT_FALSE(won.prevGo);
}

}  // namespace
