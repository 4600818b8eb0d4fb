/*
 * Steps a simulated game frame by frame to check how granted rewards become tokens that fly to
 * their counters. A test usually grants through AddRewardList, names the counter icons as routes,
 * starts the chain with AutoFly and then watches the tokens under the manager's ticketHolder.
 * Granting changes the data in memory and AutoFly writes it out, so the tests compare memory with
 * the last written copy around that call. Whether input is blocked is read from the UIManager the
 * fixture places.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/GameManagerFixture.h"
#include "challenge/FormChallenge.h"
#include "engine/ui/Text.h"
#include "meta/PopupShopTicket.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "foundation/RewardFly.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ReportingServices.h"
#include "services/BackendManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"

namespace {

// What one fly chain showed, frame by frame.
struct FlyRecord {
    std::map<std::string, std::set<int>> tokens;  // token name -> distinct tokens seen
    std::map<std::string, int> firstFrame;        // token name -> frame it first appeared
    bool everBlocked = false;
    bool blockedAtEnd = false;
    int frames = 0;
    // Uses find so that asking about a kind that did not fly gives 0 and adds no entry. firstFrame
    // has no such helper: the tests read it with at(), which throws for an absent name, so they
    // compare frames just for kinds the case expects.
    int Count(const std::string& name) const {
        auto it = tokens.find(name);
        return it == tokens.end() ? 0 : static_cast<int>(it->second.size());
    }
};

class RewardFlyTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        PlaceCore();
        PlaceScreen();
        Frames(2);  // the managers' start
    }

    // A UIManager with its blocker and a canvas with the three counter icons, as a screen has them.
    void PlaceScreen() {
        ui = UIManager::Create();
        engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Counters");
        ticketIcon = engine::UIFactory::CreateImage(canvas->transform(), "TicketIcon", {-300, 850}, {80, 80})->transform();
        silverIcon = engine::UIFactory::CreateImage(canvas->transform(), "SilverIcon", {0, 850}, {80, 80})->transform();
        goldenIcon = engine::UIFactory::CreateImage(canvas->transform(), "GoldenIcon", {300, 850}, {80, 80})->transform();
    }
    // Also builds the manager's token holder, which is why tests that walk ticketHolder without a
    // null check call this first. The routes outlast a fly: the overlapping test sets them once
    // for three claims.
    void SetRoutes() {
        manager->SetupTicketRouteDefault(ticketIcon.get());
        manager->SetupSilverTicketRouteDefault(silverIcon.get());
        manager->SetupGoldenScrewRouteDefault(goldenIcon.get());
    }
    // Frames until the chain has ended and every token has landed.
    FlyRecord RunChain(int maxFrames = 60 * 20) {
        FlyRecord record;
        for (; record.frames < maxFrames; ++record.frames) {
            Frames(1);
            record.everBlocked |= UIManager::IsInputBlocked();
            int live = 0;
            if (manager->ticketHolder) {
                for (engine::Transform* child : manager->ticketHolder->children()) {
                    const std::string& name = child->gameObject()->name;
                    // A token on its way out can still be listed under the holder. Counting it as
                    // live would hold the loop open, so it is passed over before anything is
                    // recorded.
                    if (child->gameObject()->IsDestroyRequested()) continue;
                    ++live;
                    // insert reports true just for an id not met before, so a token seen on forty
                    // frames counts once. The second test keeps the frame of the first token of
                    // that name when later ones follow.
                    if (record.tokens[name].insert(child->gameObject()->GetInstanceID()).second &&
                        !record.firstFrame.count(name))
                        record.firstFrame[name] = record.frames;
                }
            }
            // The quiet start is not taken for the end: frame indexes 0 to 10 cannot leave the
            // loop, so at least 12 frames run. This gives a key press, or a chain with no token
            // out yet, time to show itself.
            if (!manager->IsFlying() && live == 0 && record.frames > 10) break;
        }
        record.blockedAtEnd = UIManager::IsInputBlocked();
        return record;
    }

    engine::Ref<UIManager> ui;
    engine::Ref<engine::Transform> ticketIcon, silverIcon, goldenIcon;
};

TEST_F(RewardFlyTest, GrantsFlyTheirTokensInChainOrderAndSaveOnce) {
    using R = RewardType;
    struct Case {
        const char* name;
        std::vector<RewardUnit> rewards;
        int tickets, silver, golden;  // tokens expected
        int ticketGain, silverGain, goldenGain;
    };
    // Tokens per kind follow the last grant of that kind, capped at five, while the gains add up:
    // tickets 4 then 2 fly 2 tokens but raise the count by 6, and a grant of 500 flies 5. The last
    // case lists golden screws first, yet the tokens still go tickets, silver, golden.
    const Case cases[] = {
        {"tickets and golden screws", {{R::TICKET, 3}, {R::GOLDEN_SCREW, 2}}, 3, 0, 2, 3, 0, 2},
        {"twelve silver tickets fly five", {{R::SILVER_TICKET, 12}}, 0, 5, 0, 0, 12, 0},
        {"gems, time and nothing are ignored", {{R::GEM, 5}, {R::TIME, 30}, {R::NONE, 1}}, 0, 0, 0, 0, 0, 0},
        {"the second grant's count flies", {{R::TICKET, 4}, {R::TICKET, 2}}, 2, 0, 0, 6, 0, 0},
        {"all three kinds", {{R::GOLDEN_SCREW, 7}, {R::SILVER_TICKET, 1}, {R::TICKET, 500}}, 5, 1, 5, 500, 1, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ticketIcon->SetLocalScale(engine::Vector3::one());
        auto& saved = data->dataSaved;
        const int ticket = saved.ticket, silver = saved.silverTicket, golden = saved.goldenScrew;
        manager->AddRewardList(c.rewards, "ticket_shop");
        EXPECT_EQ(saved.ticket - ticket, c.ticketGain);
        EXPECT_EQ(saved.silverTicket - silver, c.silverGain);
        EXPECT_EQ(saved.goldenScrew - golden, c.goldenGain);
        // Granting does not save; the fly saves when it begins, and only then.
        if (c.ticketGain) EXPECT_NE(data->LastWritten().ticket, saved.ticket);
        SetRoutes();
        manager->AutoFly();
        EXPECT_EQ(data->LastWritten().ticket, saved.ticket);
        EXPECT_EQ(data->LastWritten().goldenScrew, saved.goldenScrew);
        saved.coin += 1;  // a change after the fly began must stay unsaved
        const FlyRecord fly = RunChain();
        EXPECT_EQ(fly.Count("TicketToken"), c.tickets);
        EXPECT_EQ(fly.Count("SilverTicketToken"), c.silver);
        EXPECT_EQ(fly.Count("GoldenScrewToken"), c.golden);
        // If AutoFly wrote coin as 10, memory now holds 11 and the last written copy must still
        // say 10. The gem case expects this too, so a chain with no tokens writes at its start as
        // well.
        EXPECT_EQ(data->LastWritten().coin, saved.coin - 1);
        EXPECT_EQ(fly.everBlocked, c.tickets + c.silver + c.golden > 0);
        EXPECT_FALSE(fly.blockedAtEnd);
        if (c.tickets && c.golden) EXPECT_LT(fly.firstFrame.at("TicketToken"), fly.firstFrame.at("GoldenScrewToken"));
        if (c.tickets && c.silver) EXPECT_LT(fly.firstFrame.at("TicketToken"), fly.firstFrame.at("SilverTicketToken"));
        if (c.silver && c.golden)
            EXPECT_LT(fly.firstFrame.at("SilverTicketToken"), fly.firstFrame.at("GoldenScrewToken"));
        EXPECT_FALSE(manager->canTicketFly || manager->canSilverTicketFly || manager->canGoldenScrewFly);
        // Three or more tokens: the icon pulses up by 1.25 and back down by 0.8, ending where it began.
        Frames(60);  // the last pulse ends after the tokens have landed
        // 1.25 x 0.8 is 1, so whole pulses cancel however many have run, and the tolerance takes
        // up float rounding.
        if (c.tickets >= 3) EXPECT_NEAR(ticketIcon->localScale().x, 1.0f, 1e-3f);
    }
}

TEST_F(RewardFlyTest, TokensLandOnTheirCounterAndAreRemoved) {
    manager->AddRewardList({{RewardType::GOLDEN_SCREW, 1}}, "race");
    SetRoutes();
    manager->AutoFly();
    // Overwritten on each frame with an active token, so after the loop it holds the last place
    // the token was seen before its removal. The 3-unit tolerance below covers what it may still
    // have had to go.
    engine::Vector3 last{};
    bool seen = false;
    for (int i = 0; i < 60 * 3; ++i) {
        Frames(1);
        for (engine::Transform* child : manager->ticketHolder->children()) {
            if (child->gameObject()->name != "GoldenScrewToken" || !child->gameObject()->activeSelf()) continue;
            last = child->position();
            seen = true;
        }
    }
    ASSERT_TRUE(seen);
    EXPECT_NEAR(last.x, goldenIcon->position().x, 3.0f);
    EXPECT_NEAR(last.y, goldenIcon->position().y, 3.0f);
    EXPECT_EQ(manager->ticketHolder->childCount(), 0);
}

// With no formHome on the UIManager, a trigger that is set logs one line and the shop is passed
// over: days 3 and 30 are set and day 7 is not, hence a count of 2. The golden screw token, last
// in the chain, shows that the steps after the skipped shop still ran.
TEST_F(RewardFlyTest, AVipTriggerGrantWithoutAHomeScreenSkipsTheShopAndFinishesTheChain) {
    LogCapture log;
    manager->isBuyTriggerDay3 = true;
    manager->isBuyTriggerDay30 = true;
    manager->AddRewardList({{RewardType::TICKET, 2}, {RewardType::GOLDEN_SCREW, 1}}, "VIP3");
    SetRoutes();
    manager->AutoFly();
    const FlyRecord fly = RunChain();
    EXPECT_FALSE(manager->isBuyTriggerDay3 || manager->isBuyTriggerDay7 || manager->isBuyTriggerDay30);
    EXPECT_EQ(log.Count("no home screen"), 2);
    EXPECT_EQ(fly.Count("GoldenScrewToken"), 1);
    EXPECT_FALSE(fly.blockedAtEnd);
}

// A scene change takes the counters and the tokens away mid-fly: the chain finishes without them,
// the later steps still run, and the new scene's input is free.
TEST_F(RewardFlyTest, ASceneChangeDuringTheFlyFinishesTheChainWithoutAnimation) {
    // Gives the new scene a UIManager of its own; without it the checks on the new manager and its
    // input would have nothing to look at.
    sceneBuilt = [] { UIManager::Create(); };
    manager->AddRewardList({{RewardType::TICKET, 5}, {RewardType::SILVER_TICKET, 5}, {RewardType::GOLDEN_SCREW, 5}},
                           "tournament");
    SetRoutes();
    manager->AutoFly();
    Frames(30);  // two ticket tokens out
    // Both asserts make sure the change falls in mid-fly; otherwise the checks after it would
    // prove nothing.
    ASSERT_GT(manager->ticketHolder->childCount(), 0);
    ASSERT_TRUE(UIManager::IsInputBlocked());
    ui->ChangeScene(Scene::Home);
    // Recording starts after the change, so the zero counts below concern silver and golden tokens
    // that the remaining steps might have made.
    FlyRecord fly = RunChain();
    EXPECT_FALSE(ticketIcon || silverIcon || goldenIcon);
    ASSERT_TRUE(UIManager::instance);
    EXPECT_FALSE(ui);  // the first scene's manager went with its scene
    EXPECT_FALSE(manager->IsFlying());
    EXPECT_FALSE(manager->canSilverTicketFly || manager->canGoldenScrewFly);
    EXPECT_EQ(fly.Count("SilverTicketToken") + fly.Count("GoldenScrewToken"), 0);
    EXPECT_FALSE(UIManager::IsInputBlocked());
    EXPECT_EQ(manager->ticketHolder->childCount(), 0);
}

// Claims in quick succession overlap their flies: input stays blocked until the last one has ended.
TEST_F(RewardFlyTest, OverlappingFliesKeepInputBlockedUntilTheLastEnds) {
    // The blocker keeps no count, so one UnblockInput undoes several BlockInput calls. The first
    // fly to end must therefore not release input while the others still run.
    SetRoutes();
    for (int day = 0; day < 3; ++day) {
        manager->AddRewardList({{RewardType::TICKET, 3}}, "VIP7");
        manager->AutoFly();
        Frames(10);  // the next claim a moment later, so the flies end one after another
    }
    // Frames before the first block are not held against the chain; from then on, a frame that is
    // unblocked while IsFlying is true counts as a failure. Three claims of three tokens give 9
    // distinct ids.
    bool seenBlock = false;
    int freedWhileFlying = 0;
    std::set<int> tokens;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        Frames(1);
        for (engine::Transform* child : manager->ticketHolder->children()) tokens.insert(child->gameObject()->GetInstanceID());
        if (UIManager::IsInputBlocked()) seenBlock = true;
        else if (seenBlock && manager->IsFlying()) ++freedWhileFlying;
    }
    EXPECT_TRUE(seenBlock);
    EXPECT_EQ(freedWhileFlying, 0);
    EXPECT_EQ(tokens.size(), 9u);
    EXPECT_FALSE(manager->IsFlying());
    EXPECT_FALSE(UIManager::IsInputBlocked());
}

TEST_F(RewardFlyTest, TheVipFormGrantsTicketsOnlyUnderTheTypeName) {
    const int ticket = data->dataSaved.ticket;
    manager->AddReward({{RewardType::TICKET, 3}, {RewardType::GOLDEN_SCREW, 4}}, VipType::VIP7);
    EXPECT_EQ(data->dataSaved.ticket, ticket + 3);
    EXPECT_TRUE(manager->canTicketFly);
    EXPECT_EQ(manager->ticketCount, 3);
    EXPECT_FALSE(manager->canGoldenScrewFly);
}

TEST_F(RewardFlyTest, EachCurrencyGrantIsReportedWithItsPlacement) {
    // The setting is stored as a quoted string, hence the inner quotation marks. It is in place,
    // along with the recorder, before BackendManager starts, and Clear then drops what start-up
    // reported so that the list below can be compared whole.
    engine::Settings::Set("build_flavour", "\"release\"");
    auto analytics = std::make_shared<platform::RecordingAnalytics>();
    platform::ReportingServices::SetAnalytics(analytics);
    Place<BackendManager>("BackendManager");
    Frames(1);
    analytics->Clear();
    manager->AddRewardList({{RewardType::TICKET, 3}, {RewardType::GEM, 9}, {RewardType::SILVER_TICKET, 12},
                            {RewardType::TIME, 30}, {RewardType::GOLDEN_SCREW, 2}},
                           "endless_treasure");
    std::vector<std::string> lines;
    for (const auto& event : analytics->events) {
        std::string line = event.name;
        // Builds lines such as "ticket_earn place=endless_treasure value=3", so the order of
        // events and of their parameters is checked too. Gems and time produce no line.
        for (const auto& p : event.parameters) line += " " + p.name + "=" + p.ValueText();
        lines.push_back(line);
    }
    const std::vector<std::string> expected = {"ticket_earn place=endless_treasure value=3",
                                               "silver_ticket_earn place=endless_treasure value=12",
                                               "golden_screw_earn place=endless_treasure value=2"};
    EXPECT_EQ(lines, expected);
    platform::ReportingServices::UseLocal();
}

TEST_F(RewardFlyTest, TheFlyKeyWorksOnlyInDevelopmentBuilds) {
    // Release goes first and must give no token; development then gives five. RunChain's minimum
    // length leaves time for the key to be read, and the key-up with its extra frame lets the next
    // round see a fresh press.
    for (const char* flavour : {"release", "development"}) {
        SCOPED_TRACE(flavour);
        engine::Settings::Set("build_flavour", std::string("\"") + flavour + "\"");
        SetRoutes();
        engine::Input::InjectKeyDown(engine::KeyCode::F);
        const FlyRecord fly = RunChain();
        engine::Input::InjectKeyUp(engine::KeyCode::F);
        Frames(1);
        EXPECT_EQ(fly.Count("TicketToken"), std::string(flavour) == "development" ? 5 : 0);
    }
}

// On the challenge screen only its shop's counters count up, each when its step of the chain begins.
TEST_F(RewardFlyTest, OnTheChallengeScreenTheFlyRefreshesItsShop) {
    auto* screen = engine::GameObject::Create("FormChallenge")->AddComponent<FormChallenge>();
    auto* shopObject = engine::GameObject::Create("PopupShopTicket", ticketIcon->parent());
    auto* shop = shopObject->AddComponent<PopupShopTicket>();
    shop->ticketText = engine::UIFactory::CreateText(shopObject->transform(), "Ticket", "0", 40, {0, 0}, {200, 60});
    shop->goldenScrewText = engine::UIFactory::CreateText(shopObject->transform(), "Golden", "0", 40, {0, 80}, {200, 60});
    screen->popupShopTicket = shop;
    ui->formChallenge = screen;
    Frames(1);
    data->dataSaved.ticket = 0;
    data->dataSaved.goldenScrew = 0;
    // Sets the shown numbers to the zeroed data at once, so the texts start from 0 and the 4 and 3
    // at the end must come from the fly's refresh.
    shop->UpdateTextInstant();
    manager->AddRewardList({{RewardType::TICKET, 4}, {RewardType::GOLDEN_SCREW, 3}}, "tournament");
    SetRoutes();
    manager->AutoFly();
    RunChain();
    Frames(120);
    EXPECT_EQ(shop->ticketText->text(), "4");
    EXPECT_EQ(shop->goldenScrewText->text(), "3");
}

// A counter that is a world object (not on a canvas) is reached through the main camera.
TEST_F(RewardFlyTest, AWorldFinishPointIsConvertedThroughTheMainCamera) {
    engine::Renderer::SetScreenSize(1080, 1920);
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Half the view height, so 1920 pixels over 20 units make 96 pixels a unit: the world point
    // (-2.5, -5) comes out 240 left of and 480 below the holder.
    camera->orthographicSize = 10;
    manager->SetupGoldenScrewRouteDefault(goldenIcon.get());  // builds the holder
    Frames(1);
    const engine::Vector3 holder = manager->ticketHolder->position();
    struct Case {
        engine::Vector3 world;
        engine::Vector2 expectedFromHolder;  // canvas units
    };
    // 20 world units span the 1920-pixel height, and the canvas matches the 1080 x 1920 screen.
    for (const Case c : {Case{{0, 0, 0}, {0, 0}}, Case{{0, 5, 0}, {0, 480}}, Case{{-2.5f, -5, 0}, {-240, -480}}}) {
        auto* marker = engine::GameObject::Create("WorldCounter");
        marker->transform()->SetPosition(c.world);
        const engine::Vector3 point = RewardFly::FinishPoint(marker->transform(), manager->ticketHolder.get());
        EXPECT_NEAR(point.x - holder.x, c.expectedFromHolder.x, 1.0f);
        EXPECT_NEAR(point.y - holder.y, c.expectedFromHolder.y, 1.0f);
    }
}

}  // namespace
