/*
 * Boots the whole headless game through Loading to Home, grants tickets and golden screws, and
 * follows their flight. The saved amounts are checked right after the launch, before a frame runs;
 * the tokens, the input block and the counters are then watched over 360 frames.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "screens/home/FormHome.h"
#include "support/GameHarness.h"

namespace {

// The whole game on its Home scene: a grant flies to the home counters, which count up, and is saved.
TEST(HomeFly, AGrantFliesToTheHomeCountersAndIsSaved) {
    GameHarness game;
    game.Start("Loading");
    game.Advance(8);
    ASSERT_TRUE(UIManager::instance);
    FormHome* home = UIManager::instance->formHome.get();
    ASSERT_NE(home, nullptr) << "the game did not reach Home";
    GameManager* manager = GameManager::instance.get();
    DataManager* data = DataManager::instance.get();
    ASSERT_TRUE(manager && data);
    game.Advance(3);
    // A flight still running here would add its own tokens to the sets collected below.
    ASSERT_FALSE(manager->IsFlying());

    const int ticket = data->dataSaved.ticket;
    const int golden = data->dataSaved.goldenScrew;
    manager->AddRewardList({{RewardType::TICKET, 8}, {RewardType::GOLDEN_SCREW, 2}}, "endless_treasure");
    manager->SetupTicketRouteDefault(home->ticketIcon.get());
    manager->SetupSilverTicketRouteDefault(home->silverTicketIcon.get());
    manager->SetupGoldenScrewRouteDefault(home->goldenScrewIcon.get());
    manager->AutoFly();
    // No frame has run since the grant, so saving does not depend on the flight arriving.
    EXPECT_EQ(data->LastWritten().ticket, ticket + 8);
    EXPECT_EQ(data->LastWritten().goldenScrew, golden + 2);

    // Sets of instance ids count a token once, however many frames it is seen in.
    std::set<int> tickets, screws;
    bool blocked = false;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        game.Frames(1);
        blocked |= UIManager::IsInputBlocked();
        for (engine::Transform* child : manager->ticketHolder->children()) {
            const std::string& name = child->gameObject()->name;
            if (name == "TicketToken") tickets.insert(child->gameObject()->GetInstanceID());
            if (name == "GoldenScrewToken") screws.insert(child->gameObject()->GetInstanceID());
        }
    }
    // Eight tickets fly as five tokens but two screws as two, so tokens are not amounts; the
    // counters must still end on the full sums.
    EXPECT_EQ(tickets.size(), 5u);
    EXPECT_EQ(screws.size(), 2u);
    EXPECT_TRUE(blocked);
    EXPECT_FALSE(UIManager::IsInputBlocked());
    EXPECT_FALSE(manager->IsFlying());
    ASSERT_TRUE(home->homeTicketText && home->homeGoldenScrewText);
    EXPECT_EQ(home->homeTicketText->text(), std::to_string(ticket + 8));
    EXPECT_EQ(home->homeGoldenScrewText->text(), std::to_string(golden + 2));
}

}  // namespace
