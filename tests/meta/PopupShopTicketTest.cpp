/*
 * Checks the ticket shop's counters, its closing and its scroll targets. The first test wires a
 * bare popup by hand to watch the counters over time, the second uses the popup that Create
 * builds, and the last calls the scroll methods on an object outside any scene. Rewards reach the
 * save at once, while the labels follow only after an update call, a delay and a count.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "foundation/GameManagerFixture.h"
#include "meta/PopupShopTicket.h"

namespace {

using ShopTest = GameManagerTest;

TEST_F(ShopTest, CountersCountUpToTheBalancesAfterTheDelay) {
    PlaceCore();
    Frames(1);
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Shop");
    auto* shopObject = engine::GameObject::Create("PopupShopTicket", canvas->transform());
    // The object is off while the component is added, so the shop does not wake before its text
    // fields are set.
    shopObject->SetActive(false);
    auto* shop = shopObject->AddComponent<PopupShopTicket>();
    shop->ticketText = engine::UIFactory::CreateText(shopObject->transform(), "Ticket", "", 40, {0, 0}, {200, 60});
    shop->silverTicketText =
        engine::UIFactory::CreateText(shopObject->transform(), "Silver", "", 40, {0, 80}, {200, 60});
    shop->goldenScrewText =
        engine::UIFactory::CreateText(shopObject->transform(), "Golden", "", 40, {0, 160}, {200, 60});
    data->dataSaved.ticket = 10;
    shopObject->SetActive(true);
    Frames(1);
    EXPECT_EQ(shop->ticketText->text(), "10");

    // This pays into the save straight away: 10 + 40 = 50 tickets. The labels keep their old text
    // until the update calls below.
    manager->AddRewardList({{RewardType::TICKET, 40}, {RewardType::GOLDEN_SCREW, 5}}, "ticket_shop");
    shop->goldenScrewText->SetText("n/a");  // a counter showing no number counts from 0
    shop->NewUpdateTicketText();
    shop->NewUpdateGoldenScrewText();
    Frames(60);  // one second: still the old numbers
    EXPECT_EQ(shop->ticketText->text(), "10");
    EXPECT_EQ(shop->goldenScrewText->text(), "n/a");
    // Two seconds in all are enough for the delay and the whole count.
    Frames(60);
    EXPECT_EQ(shop->ticketText->text(), "50");
    EXPECT_EQ(shop->goldenScrewText->text(), "5");

    // Closing shows the opener again and hides the shop.
    auto* opener = engine::GameObject::Create("Opener", canvas->transform());
    opener->SetActive(false);
    shop->prevGO = opener;
    shop->Close();
    EXPECT_TRUE(opener->activeSelf());
    EXPECT_FALSE(shopObject->activeSelf());
    // The opener is forgotten on closing, so a later close cannot show it again.
    EXPECT_FALSE(shop->prevGO);
}

TEST_F(ShopTest, TheBuiltShopShowsTheBalancesAndClosesWithItsButton) {
    PlaceCore();
    Frames(1);
    data->dataSaved.ticket = 7;
    data->dataSaved.silverTicket = 3;
    data->dataSaved.goldenScrew = 12;
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Screen");
    PopupShopTicket* shop = PopupShopTicket::Create(canvas->transform());
    // The shop is built with its labels wired but hidden, so it must be switched on before it
    // shows the balances.
    ASSERT_TRUE(shop->ticketText && shop->silverTicketText && shop->goldenScrewText);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    shop->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(shop->ticketText->text(), "7");
    EXPECT_EQ(shop->silverTicketText->text(), "3");
    EXPECT_EQ(shop->goldenScrewText->text(), "12");
    engine::Transform* close = shop->transform()->Find("Panel/Close");
    ASSERT_NE(close, nullptr);
    // Pressing the real button tests its wiring as well as the closing.
    close->gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(shop->gameObject()->activeSelf());
}

TEST(ShopScroll, EachSectionHasItsMargin) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*scroll)(PopupShopTicket&);
        float offset;
    };
    const Case cases[] = {
        {"VIP3", [](PopupShopTicket& s) { s.ScrollToVipPass(VipType::VIP3); }, 900},
        {"VIP7", [](PopupShopTicket& s) { s.ScrollToVipPass(VipType::VIP7); }, 300},
        {"VIP30", [](PopupShopTicket& s) { s.ScrollToVipPass(VipType::VIP30); }, 300},
        {"none keeps the place", [](PopupShopTicket& s) { s.ScrollToVipPass(VipType::NONE); }, -1},
        {"silver", [](PopupShopTicket& s) { s.ScrollToSilver(); }, 475},
        {"golden", [](PopupShopTicket& s) { s.ScrollToGolden(); }, 250},
        {"origin", [](PopupShopTicket& s) { s.ScrollToOrigin(); }, 350},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The shop has no game object here, so the scroll methods may only store an offset and
        // must not touch the scene.
        PopupShopTicket shop;
        // None of the sections uses -1, so finding it afterwards proves that NONE wrote nothing.
        shop.deltaScroll = -1;
        c.scroll(shop);
        EXPECT_EQ(shop.deltaScroll, c.offset);
    }
}

}  // namespace
