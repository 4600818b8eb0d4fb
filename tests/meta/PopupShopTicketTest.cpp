#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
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
    shopObject->SetActive(false);
    auto* shop = shopObject->AddComponent<PopupShopTicket>();
    shop->ticketText = engine::UIFactory::CreateText(shopObject->transform(), "Ticket", "", 40, {0, 0}, {200, 60});
    shop->silverTicketText = engine::UIFactory::CreateText(shopObject->transform(), "Silver", "", 40, {0, 80}, {200, 60});
    shop->goldenScrewText = engine::UIFactory::CreateText(shopObject->transform(), "Golden", "", 40, {0, 160}, {200, 60});
    data->dataSaved.ticket = 10;
    shopObject->SetActive(true);
    Frames(1);
    EXPECT_EQ(shop->ticketText->text(), "10");

    manager->AddRewardList({{RewardType::TICKET, 40}, {RewardType::GOLDEN_SCREW, 5}}, "ticket_shop");
    shop->goldenScrewText->SetText("n/a");  // a counter showing no number counts from 0
    shop->NewUpdateTicketText();
    shop->NewUpdateGoldenScrewText();
    Frames(60);  // one second: still the old numbers
    EXPECT_EQ(shop->ticketText->text(), "10");
    EXPECT_EQ(shop->goldenScrewText->text(), "n/a");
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
    ASSERT_TRUE(shop->ticketText && shop->silverTicketText && shop->goldenScrewText);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    shop->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(shop->ticketText->text(), "7");
    EXPECT_EQ(shop->silverTicketText->text(), "3");
    EXPECT_EQ(shop->goldenScrewText->text(), "12");
    engine::Transform* close = shop->transform()->Find("Panel/Close");
    ASSERT_NE(close, nullptr);
    close->gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(shop->gameObject()->activeSelf());
}

// Each scroll entry moves the shop's content so its section sits at the top of the view: the rows move
// up on screen by the section's offset, and a type without a card leaves the content where it was.
TEST_F(ShopTest, EachScrollEntryMovesTheContentToItsSection) {
    PlaceCore();
    Frames(1);
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Screen");
    PopupShopTicket* shop = PopupShopTicket::Create(canvas->transform());
    shop->gameObject()->SetActive(true);
    Frames(1);
    ASSERT_TRUE(shop->scrollRect);
    engine::RectTransform* content = shop->scrollRect->content.get();
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->transform(), shop->transform()->Find("Panel/Scroll/Content"));
    auto* row = shop->transform()->Find("Panel/Scroll/Content/Ticket")->gameObject()->GetComponent<engine::RectTransform>();
    auto rowY = [row] {
        engine::Canvas::ForceUpdateCanvases();
        return row->WorldCenter().y;
    };
    const float top = rowY();
    const float unit = row->WorldMatrix().ApplyVector({0, 1}).y;  // screen units per canvas unit

    struct Case {
        const char* name;
        void (*scroll)(PopupShopTicket&);
        float offset;  // where the content ends, from its top
    };
    const Case cases[] = {
        {"VIP3", [](PopupShopTicket& s) { s.ScrollToVipPass(VipType::VIP3); }, 900},
        {"VIP7", [](PopupShopTicket& s) { s.ScrollToVipPass(VipType::VIP7); }, 300},
        {"VIP30", [](PopupShopTicket& s) { s.ScrollToVipPass(VipType::VIP30); }, 300},
        {"silver", [](PopupShopTicket& s) { s.ScrollToSilver(); }, 475},
        {"golden", [](PopupShopTicket& s) { s.ScrollToGolden(); }, 250},
        {"origin", [](PopupShopTicket& s) { s.ScrollToOrigin(); }, 350},
        {"no card keeps the place", [](PopupShopTicket& s) { s.ScrollToVipPass(VipType::NONE); }, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shop->scrollRect->ScrollToOffset({0, 120});
        Frames(1);
        c.scroll(*shop);
        Frames(1);
        EXPECT_NEAR(shop->scrollRect->contentOffset().y, c.offset, 0.5f);
        EXPECT_NEAR(rowY() - top, c.offset * unit, 1.0f) << "the rows move with the content";
    }

    // The scroll to the bottom card waits a fifth of a second, in real time.
    shop->scrollRect->ScrollToOffset({0, 0});
    engine::Time::timeScale = 0;
    shop->StartCoroutine(shop->ScrollToVipPass());
    Frames(6);
    EXPECT_NEAR(shop->scrollRect->contentOffset().y, 0, 0.5f);
    Frames(8);
    engine::Time::timeScale = 1;
    EXPECT_NEAR(shop->scrollRect->contentOffset().y, 300, 0.5f);
}

}  // namespace
