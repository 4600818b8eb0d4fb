/*
 * Checks that passes, exchanges, packs, the spin wheel and the skin shop pay out and charge
 * exactly what they should. A test sets prices or rewards in the config and balances in the save,
 * builds a card or popup under a shared canvas, and calls its handler directly instead of going
 * through the store or a button press. The results are read back from the same save. Balances
 * change within the call, while labels and counters need frames to catch up. The countdown test at
 * the end needs none of this and uses no fixture.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "foundation/DataHelper.h"
#include "foundation/GameConst.h"
#include "foundation/GameManagerFixture.h"
#include "meta/ButtonEndlessTreasure.h"
#include "meta/LimitedItemOffer.h"
#include "meta/OfferData.h"
#include "meta/PopupShopTicket.h"
#include "meta/PopupSkin.h"
#include "meta/PopupSpin.h"
#include "meta/VipPack.h"
#include "meta/AdsPackItem.h"
#include "meta/ItemOffer.h"
#include "meta/IAPManager.h"
#include "meta/OfferKit.h"

namespace {

class OffersTest : public GameManagerTest {
protected:
    // The core and the helper get one frame to start before a test builds anything that looks them
    // up.
    void SetUp() override {
        GameManagerTest::SetUp();
        PlaceCore();
        helper = Place<DataHelper>("DataHelper");
        Frames(1);
        canvas = engine::UIFactory::CreateCanvas("Screen");
    }
    // Returns a reference to the live save, so writing through it changes what the game code reads
    // next.
    DataManager::Data& Save() { return data->dataSaved; }
    DataHelper* helper = nullptr;
    engine::Canvas* canvas = nullptr;
};

// ---- VIP cards ----

TEST_F(OffersTest, AVipCardPaysEachWaitingDayOnceAcrossDays) {
    // These are the rewards for a single day; a claim multiplies them by the number of days
    // waiting.
    config->allVip7 = {{RewardType::TICKET, 2}, {RewardType::GOLDEN_SCREW, 10}};
    VipPack* card = VipPack::Create(canvas->transform(), VipType::VIP7);
    card->OnPurchaseSuccess();
    EXPECT_TRUE(manager->isVip);
    EXPECT_EQ(card->countCanClaim, 1);
    EXPECT_FALSE(card->cgButtonPurchase->interactable);
    EXPECT_TRUE(card->cgButtonClaimDaily->interactable);

    card->ClaimVip();
    EXPECT_EQ(Save().ticket, 2);
    EXPECT_EQ(Save().goldenScrew, 10);
    // Row 1 of the list belongs to the seven-day pass and row 0 to the three-day one. The day of
    // purchase counts as day one, so it can be claimed at once.
    EXPECT_EQ(Save().listVipInfo[1].dayClaimed, 1);
    EXPECT_FALSE(card->cgButtonClaimDaily->interactable) << "waiting for the next day";
    card->ClaimVip();
    EXPECT_EQ(Save().ticket, 2) << "nothing more today";

    clock->SetLocal(2024, 5, 13, 9, 0, 0);  // three days on: three days waiting
    // Init counts the waiting days again from the clock. This is day four with one day claimed, so
    // 4 - 1 = 3 are waiting.
    card->Init();
    EXPECT_EQ(card->countCanClaim, 3);
    card->ClaimVip();
    EXPECT_EQ(Save().ticket, 2 + 3 * 2);
    EXPECT_EQ(Save().listVipInfo[1].dayClaimed, 4);

    clock->SetLocal(2024, 5, 20, 9, 0, 0);  // ended: the last three days stay claimable
    // The pass is over, so the count stops at its length: 7 - 4 claimed = 3, however late the
    // player returns.
    card->Init();
    EXPECT_EQ(card->countCanClaim, 3);
    EXPECT_TRUE(card->cgButtonClaimDaily->interactable);
    card->ClaimVip();
    EXPECT_EQ(Save().listVipInfo[1].dayClaimed, 7);
    EXPECT_TRUE(card->cgButtonPurchase->interactable) << "ended and claimed: the pass is sold again";
}

TEST_F(OffersTest, AClaimPaysWhatTheCurrentRowAllowsNotTheCountOfTheSetUp) {
    config->allVip3 = {{RewardType::TICKET, 1}};
    VipPack* card = VipPack::Create(canvas->transform(), VipType::VIP3);
    // This starts the pass without paying a day, so two days later all three days are waiting.
    manager->ClaimVip3();
    clock->SetLocal(2024, 5, 12, 9, 0, 0);
    card->Init();
    ASSERT_EQ(card->countCanClaim, 3);
    // The row is claimed elsewhere after the card was set up (another card, a trigger grant).
    Save().listVipInfo[0].dayClaimed = 2;
    // The card still holds a count of 3, but the row now has 2 of 3 days claimed. The claim must
    // pay 1 ticket; trusting the card's count would pay 3 and push the row past its end.
    card->ClaimVip();
    EXPECT_EQ(Save().ticket, 1);
    EXPECT_EQ(Save().listVipInfo[0].dayClaimed, 3);
}

// ---- Ticket shop ----

TEST_F(OffersTest, ExchangesSpendExactBalancesAndRefuseShortOnes) {
    config->ticketExchangeAmount = 5;
    config->ticketExchangeGoldAmount = 10;
    config->silverExchangeAmount = 1;
    config->silverExchangeGoldAmount = 10;
    PopupShopTicket* shop = PopupShopTicket::Create(canvas->transform());
    shop->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(shop->ticketExchangeText->text(), "x5");
    EXPECT_EQ(shop->ticketExchangeGoldText->text(), "10");
    struct Step {
        const char* name;
        bool silver;
        int golden;
        int goldenAfter, ticketsAfter, silverAfter;
    };
    // Each step gives the golden screws to start with, then the three balances expected after.
    // With a cost of 10, a balance of 10 drops to 0 and pays out, while 9 stays 9 and pays
    // nothing.
    for (const Step& s : {Step{"exact", false, 10, 0, 5, 0}, Step{"short by one", false, 9, 9, 0, 0},
                          Step{"silver exact", true, 10, 0, 0, 1}, Step{"silver short", true, 0, 0, 0, 0}}) {
        SCOPED_TRACE(s.name);
        // One shop serves all the steps, so the balances are reset to keep a step from spending
        // what an earlier one left.
        Save().goldenScrew = s.golden;
        Save().ticket = 0;
        Save().silverTicket = 0;
        if (s.silver)
            shop->ExchangeSilverTicket();
        else
            shop->ExchangeTicket();
        EXPECT_EQ(Save().goldenScrew, s.goldenAfter);
        EXPECT_EQ(Save().ticket, s.ticketsAfter);
        EXPECT_EQ(Save().silverTicket, s.silverAfter);
    }
}

TEST_F(OffersTest, RemoteExchangeRatesOfZeroOrBelowGiveWayToTheShippedOnes) {
    struct Case {
        int amount, cost;
        int usedAmount, usedCost;
    };
    // An amount of zero or less becomes 5 and a cost of zero or less becomes 10. The pair 7 and 3
    // passes through, which shows that valid remote values are still used.
    for (const Case& c : {Case{0, 10, 5, 10}, Case{5, 0, 5, 10}, Case{-3, -10, 5, 10}, Case{7, 3, 7, 3}}) {
        config->ticketExchangeAmount = c.amount;
        config->ticketExchangeGoldAmount = c.cost;
        const PopupShopTicket::Rates rates = PopupShopTicket::TicketRates();
        EXPECT_EQ(rates.amount, c.usedAmount);
        EXPECT_EQ(rates.cost, c.usedCost);
    }
    config->ticketExchangeAmount = 5;
    config->ticketExchangeGoldAmount = 0;  // a free exchange would print tickets
    PopupShopTicket* shop = PopupShopTicket::Create(canvas->transform());
    // With nothing to spend, a cost of 0 would let this exchange through. The fallback cost of 10
    // refuses it.
    Save().goldenScrew = 0;
    shop->ExchangeTicket();
    EXPECT_EQ(Save().ticket, 0);
}

// ---- Catalogue cards ----

TEST_F(OffersTest, ACardWhoseIdTheCatalogueLacksSellsNothing) {
    ItemOffer* known = ItemOffer::Create(canvas->transform(), "ticket_pack_s");
    ItemOffer* unknown = ItemOffer::Create(canvas->transform(), "no_such_pack");
    Frames(1);
    EXPECT_TRUE(known->buyButton->interactable);
    EXPECT_EQ(known->txtRewardAmount->text(), "10");
    EXPECT_FALSE(unknown->buyButton->interactable);
    // Buy is called past the disabled button, so the handler itself must refuse an unknown id.
    // Peek may return null when no purchase manager exists, hence the check before IsBuying.
    unknown->Buy();
    EXPECT_FALSE(IAPManager::Peek() && IAPManager::Peek()->IsBuying());
}

TEST_F(OffersTest, TheCatalogueKnowsEveryOfferAndTheStoreSellsIt) {
    const OfferData& offers = OfferData::Get();
    // Shop and limited ids are joined into one list. Treasures are checked apart because only
    // those marked isIAP name a pack.
    std::vector<std::string> ids = offers.shopPacks;
    ids.insert(ids.end(), offers.limitedPacks.begin(), offers.limitedPacks.end());
    for (const auto& id : ids) EXPECT_NE(helper->GetIapDataByID(id), nullptr) << id;
    for (const auto& treasure : config->dataEndlessTreasures.TreasureDatas)
        if (treasure.isIAP) EXPECT_NE(helper->GetIapDataByID(treasure.idPack), nullptr) << treasure.idPack;
    EXPECT_EQ(helper->GetIapDataByID("TICKET_PACK_S"), nullptr) << "ids are case-sensitive";
}

TEST_F(OffersTest, ALimitedPackGrantsItsFirstRewardInItsOwnCurrency) {
    // The two rewards differ in kind and amount, so paying the second or adding both would show in
    // the balances.
    IAPPack pack{
        "limited_offer_2", "limited_offer_x", {{RewardType::SILVER_TICKET, 5}, {RewardType::TICKET, 9}}, false, false};
    // The offer type selects which purchased flag is set in the save. The manager is also given
    // the amount paid, which must match the 5 silver tickets.
    LimitedItemOffer::Grant(LimitedOfferType::TYPE_2, pack);
    EXPECT_EQ(Save().silverTicket, 5);
    EXPECT_EQ(Save().ticket, 0) << "only the first reward, and as silver tickets";
    EXPECT_TRUE(Save().isLimitedOffer2);
    EXPECT_TRUE(Save().isPurchaseIAP);
    EXPECT_TRUE(manager->canSilverTicketFly);
    EXPECT_EQ(manager->silverTicketCount, 5);
}

TEST_F(OffersTest, TheRemoveAdsPackMarksThePackWhereverItIsBought) {
    AdsPackItem* card = AdsPackItem::Create(canvas->transform(), true, nullptr);
    // A single call must mark the pack, turn ads off, pay both kinds of ticket and put on skin 9.
    card->PurchaseComplete();
    EXPECT_TRUE(Save().isAdsPack) << "the card's path sets it too";
    EXPECT_TRUE(Save().isNoAds);
    EXPECT_EQ(Save().ticket, 10);
    EXPECT_EQ(Save().silverTicket, 5);
    EXPECT_EQ(Save().currentScrewSkin, 9);
}

TEST_F(OffersTest, SkinIndicesOutsideTheTableUnlockNothing) {
    const size_t skins = config->screwDataScript.allScrewSkin.size();
    const std::vector<bool> before = Save().screwSkinUnlockStatus;
    // The table size is the first index past the end. Both this and -1 must be refused without
    // growing the list, so the whole list is compared afterwards.
    EXPECT_FALSE(OfferKit::Unlock(Save().screwSkinUnlockStatus, static_cast<int>(skins), skins, "screw skin"));
    EXPECT_FALSE(OfferKit::Unlock(Save().screwSkinUnlockStatus, -1, skins, "screw skin"));
    EXPECT_EQ(Save().screwSkinUnlockStatus, before);
    // A valid index succeeds with the same arguments, so the refusals above come from the range
    // check.
    EXPECT_TRUE(OfferKit::Unlock(Save().screwSkinUnlockStatus, 3, skins, "screw skin"));
    EXPECT_TRUE(Save().screwSkinUnlockStatus[3]);
}

// ---- Spin wheel ----

TEST_F(OffersTest, TheFirstSpinLandsOnSectorZeroWhateverTheRandomSource) {
    for (uint32_t seed : {1u, 7u, 12345u}) {
        // Choosing a sector clears this flag, so it is set again for each seed.
        Save().isFirstSpin = true;
        engine::Random::SeedForRun(seed);
        PopupSpin* spin = PopupSpin::Create(canvas->transform());
        EXPECT_EQ(spin->ChooseFreeSector(), 0);
        EXPECT_FALSE(Save().isFirstSpin);
    }
}

TEST_F(OffersTest, SeededSpinsNeverLandOnTheSkinSectorOnceEverythingIsOwned) {
    Save().isFirstSpin = false;
    // Each list is sized from its config table and filled with true, leaving the skin sector
    // nothing to offer.
    Save().screwUnlockStatus.assign(config->screwTypeData.allScrewTypes.size(), true);
    Save().baseplateUnlockStatus.assign(config->allBaseplateSprs.size(), true);
    Save().backgroundSkinUnlockStatus.assign(config->bgDataScript.allBgSkins.size(), true);
    PopupSpin* spin = PopupSpin::Create(canvas->transform());
    std::set<int> landed;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::SeedForRun(seed);
        // The offer is worked out again for each seed, as at each showing of the wheel.
        spin->SetupSkinSector();
        ASSERT_FALSE(spin->SkinSectorOffersSomething());
        const int sector = spin->ChooseFreeSector();
        EXPECT_NE(sector, PopupSpin::SKIN_SECTOR);
        landed.insert(sector);
    }
    // 200 seeds are enough for the other five sectors to turn up, so the skin sector is the only
    // one shut out.
    EXPECT_EQ(landed, (std::set<int>{0, 1, 3, 4, 5}));
    // One baseplate left: the sector offers it, and the wheel can land there again.
    Save().baseplateUnlockStatus[2] = false;
    bool offered = false;
    // Which kind of skin is offered depends on the seed, so several are tried until baseplate 2
    // comes up. Marks left from the earlier showings would keep it from being found.
    for (uint32_t seed = 1; seed <= 50 && !offered; ++seed) {
        engine::Random::SeedForRun(seed);
        spin->SetupSkinSector();
        offered = spin->isBaseplateSkin && spin->baseplateSkinId == 2;
    }
    EXPECT_TRUE(offered) << "the tried marks are cleared at every showing";
}

// ---- Skin shop ----

TEST_F(OffersTest, SkinDrawsRunUntilTheLastCandidateAndThenTakeNoCoins) {
    PopupSkin* shop = PopupSkin::Create(canvas->transform());
    shop->gameObject()->SetActive(true);
    Frames(1);
    // At 1000 coins a draw this pays for 100 draws, so the loop ends for lack of candidates and
    // not of money.
    Save().coin = 100000;
    // Claim draws from the open tab, so the tab is chosen first. Index 1 in Candidates is the
    // baseplate list.
    shop->OpenBaseplateContent();
    const size_t plates = config->allBaseplateSprs.size();
    size_t locked = shop->Candidates(1).size();
    ASSERT_GT(locked, 0u);
    std::set<int> drawn;
    while (!shop->Candidates(1).empty()) {
        EXPECT_TRUE(shop->buttonClaimGO->activeSelf());
        const int coins = Save().coin;
        shop->Claim();
        EXPECT_EQ(Save().coin, coins - PopupSkin::DRAW_PRICE);
        drawn.insert(Save().currentBaseplate);
        // Each draw must remove exactly one candidate. The assertion also ends the test if a draw
        // fails, where the loop would otherwise run forever.
        ASSERT_EQ(shop->Candidates(1).size(), --locked);
    }
    // The extra one is the plate that was already unlocked at the start.
    EXPECT_EQ(drawn.size() + 1, plates) << "each draw unlocked a new one and made it current";
    EXPECT_FALSE(shop->buttonClaimGO->activeSelf());
    EXPECT_FALSE(shop->buttonAdsClaimGO->activeSelf());
    const int coins = Save().coin;
    // The button is hidden by now, so the handler is called directly to show that it refuses by
    // itself.
    shop->Claim();
    EXPECT_EQ(Save().coin, coins) << "nothing left to draw takes no coins";
}

TEST_F(OffersTest, TheBackgroundDrawTakesOnlyAdBackgroundsAndLeavesTheCurrentOne) {
    auto& bgs = config->bgDataScript.allBgSkins;
    ASSERT_GE(bgs.size(), 4u);
    // Index 0 is free, odd ones are unlocked by ads and the other even ones are daily. Four
    // entries give free, ads, daily, ads, so each method occurs at least once.
    for (size_t i = 0; i < bgs.size(); ++i)
        bgs[i].purchaseMethod = i == 0  ? BgPurchaseMethod::FREE
                                : i % 2 ? BgPurchaseMethod::ADS
                                        : BgPurchaseMethod::DAILY;
    Save().backgroundSkinUnlockStatus.assign(bgs.size(), false);
    Save().backgroundSkinUnlockStatus[0] = true;
    Save().currentBackgroundSkin = 0;
    Save().coin = 100000;
    PopupSkin* shop = PopupSkin::Create(canvas->transform());
    shop->gameObject()->SetActive(true);
    Frames(1);
    shop->OpenBackgroundContent();
    ASSERT_TRUE(shop->buttonClaimGO->activeSelf());
    while (!shop->Candidates(3).empty()) shop->Claim();
    for (size_t i = 0; i < bgs.size(); ++i)
        EXPECT_EQ(Save().backgroundSkinUnlockStatus[i], i == 0 || bgs[i].purchaseMethod == BgPurchaseMethod::ADS) << i;
    EXPECT_EQ(Save().currentBackgroundSkin, 0) << "a drawn background is not put on";
    EXPECT_FALSE(shop->buttonClaimGO->activeSelf());

    // Opened again with daily backgrounds still locked, the tab has nothing to draw.
    shop->OpenRoleContent();
    // Going through another tab first makes this a real reopening, which works out the buttons
    // afresh.
    shop->OpenBackgroundContent();
    EXPECT_FALSE(shop->buttonClaimGO->activeSelf());
    EXPECT_FALSE(shop->buttonAdsClaimGO->activeSelf());
}

TEST_F(OffersTest, TwoCoinDrawsInOneOpeningCountTheLabelFromTheBalanceAtOpening) {
    Save().coin = 5000;
    PopupSkin* shop = PopupSkin::Create(canvas->transform());
    shop->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(shop->baseCoin, 5000);
    shop->OpenBaseplateContent();
    shop->Claim();
    // One second lets the label finish counting from 5000 down to 4000.
    Frames(60);
    EXPECT_EQ(shop->coinText->text(), "4000");
    shop->Claim();
    Frames(1);
    EXPECT_EQ(Save().coin, 3000);
    // The save already holds 3000, but the label counts down from baseCoin, still 5000, so after
    // one frame it shows more than the 4000 it had reached.
    EXPECT_GT(std::stoi(shop->coinText->text()), 4000) << "the second count starts at the balance at opening";
    Frames(60);
    EXPECT_EQ(shop->coinText->text(), "3000");
}

// ---- Endless treasure button ----

TEST(TreasureCountdown, ConvertsSecondsToDaysAndHoursOrAClock) {
    // 90061 is 86400 + 3600 + 61. From one day up, only days and hours are shown and the remaining
    // 61 seconds are dropped.
    EXPECT_EQ(ButtonEndlessTreasure::ConvertTimeToString(90061), "1d1h");
    EXPECT_EQ(ButtonEndlessTreasure::ConvertTimeToString(3 * 86400 + 4 * 3600 + 59), "3d4h");
    // 3725 is 3600 + 2 * 60 + 5. Below one day the clock form is used, with two digits in each
    // part, and negative time shows as zero.
    EXPECT_EQ(ButtonEndlessTreasure::ConvertTimeToString(3725), "01:02:05");
    EXPECT_EQ(ButtonEndlessTreasure::ConvertTimeToString(59), "00:00:59");
    EXPECT_EQ(ButtonEndlessTreasure::ConvertTimeToString(-5), "00:00:00");
}

}  // namespace
