#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameScreenFixture.h"
#include "board/AdsHole.h"
#include "board/BoardData.h"
#include "board/LevelPrefab.h"
#include "engine/core/Clock.h"
#include "screens/game/PopupBooster.h"

// The extra hole of a board and the booster that opens it, on a small board of one plate, two screws
// and an extra hole (no shipped board has one).

namespace {

BoardData ExtraHoleBoard() {
    BoardData board;
    board.name = "extra_hole.json";
    board.square.position = {0, 0.5f};
    board.square.outline = {{-8, -9.5f}, {8, -9.5f}, {8, 9.5f}, {-8, 9.5f}};
    board.bar.position = {0, -20};
    auto hole = [](int id, engine::Vector2 p, bool screw) {
        BoardHoleData h;
        h.id = id;
        h.position = p;
        h.hasScrew = screw;
        return h;
    };
    board.holes = {hole(1, {-3, 4}, true), hole(2, {3, 4}, true), hole(3, {0, -5}, false)};
    board.holes[2].hasAdsHole = true;
    BoardIronData plate;
    plate.id = 1;
    plate.position = {0, 4};
    plate.physicsLayer = "Iron1";
    plate.outline = {{-4.1f, -1.1f}, {4.1f, -1.1f}, {4.1f, 1.1f}, {-4.1f, 1.1f}};
    board.irons = {plate};
    board.numberIron = 1;
    return board;
}

class ExtraHoleTest : public GameScreenTest {
protected:
    // holeAction 1: new players watch an ad for the hole; another: they buy it in the booster popup.
    void PlayExtraHoleBoard(int holeAction) {
        UserConfigManager::Instance->userHoleConfigData.actionID = holeAction;
        LevelManager::boardOverride = LevelPrefab::Make(ExtraHoleBoard());
        Play(0, false);
        ASSERT_TRUE(Level::Instance);
        ASSERT_EQ(Level::Instance->allAdsHoles.size(), 1u);
    }
    AdsHole& Badge() { return *Level::Instance->allAdsHoles.front(); }
    engine::Vector2 ExtraHole() {
        for (const auto& hole : Level::Instance->holes)
            if (hole && hole->hasAdsHole) {
                engine::Vector3 p = hole->transform()->position();
                return {p.x, p.y};
            }
        return {};
    }
};

// The extra hole's booster is always priced at the first tier and paid in tickets, whatever the last
// booster asked: in the payment row, or, for a new player whose hole rule says so, in the hole's own
// row with the ad beside it.
TEST_F(ExtraHoleTest, TheExtraHoleIsOfferedAtTheFirstTierInTickets) {
    struct Case {
        int holeAction;
        const char* button;
    };
    for (const Case& c : {Case{0, "PaymentRow/TicketClaimBtn"}, Case{2, "HoleConfig/TicketHoleConfig"}}) {
        SCOPED_TRACE(c.holeAction);
        PlayExtraHoleBoard(c.holeAction);
        ASSERT_EQ(UserConfigManager::Instance->GetUserType(), UserConfigManager::UserType::NewUser);
        Form().isScrewThrice = true;  // two unscrews used in this step
        ASSERT_TRUE(harness.Click("GameCanvas/HUD/Boosters/ScrewSlot/Screw"));
        harness.Frames(1, DT);
        EXPECT_EQ(CurrencyButton(), "TicketThriceClaimBtn");
        ASSERT_TRUE(harness.Click(POPUPS + "PopupBooster/Panel/Close"));
        harness.Frames(2, DT);
        GamePlay::instance->HandleTap(ExtraHole());
        harness.Frames(1, DT);
        ASSERT_TRUE(Shown("PopupBooster"));
        EXPECT_EQ(Form().popupBooster->currentBoosterId, 3);
        EXPECT_EQ(Form().ticketNeed, 1);
        EXPECT_FALSE(Form().popupBooster->isSilverTicket);
        const std::string buy = POPUPS + "PopupBooster/Panel/" + c.button;
        ASSERT_TRUE(Active(harness.Find(buy)));
        EXPECT_EQ(harness.ReadText(buy + "/Price"), "1");
        const int tickets = Save().ticket;
        ASSERT_TRUE(harness.Click(buy));
        harness.Advance(0.6f, DT);
        EXPECT_EQ(Save().ticket, tickets - 1);
        EXPECT_FALSE(Shown("PopupBooster"));
    }
}

// An hour without ads bought during the step turns the extra hole's ad badge into the plain one.
TEST_F(ExtraHoleTest, SkipAdsTimeTurnsTheBadgeFromAnAdIntoAnOpening) {
    PlayExtraHoleBoard(1);
    EXPECT_TRUE(Badge().adsGO->activeSelf());
    EXPECT_FALSE(Badge().addGO->activeSelf());
    Config().endSkipAdsTime = engine::Clock::Device().Now().AddSeconds(3600);
    Form().CheckRemainSkipAdsTime();  // as the skip-ads offer's grant does
    harness.Frames(1, DT);
    EXPECT_FALSE(Badge().adsGO->activeSelf());
    EXPECT_TRUE(Badge().addGO->activeSelf());
    Config().endSkipAdsTime = engine::Clock::Device().Now();
}

}  // namespace
