/*
 * Buys the game's boosters and checks what each purchase does to the board, the saved counters and
 * the analytics events. A test starts a level with Play, opens an offer from the HUD, a hole or
 * the form, lets it settle, pays with one of the claim buttons and then reads the results. Flags
 * on the form, such as isUndoTwice, decide which price tier is offered, so some tests set them by
 * hand before opening the popup. Static hooks on FormGame and PopupBooster are replaced where a
 * test needs to record or silence the effect itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoosterFixture.h"
#include "board/UndoManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "screens/game/HintMarker.h"
#include "screens/game/PopupHint.h"
#include "screens/game/PopupLose.h"

namespace {

// A plate as a bar with round ends between two world points.
BoardIronData Bar(int id, engine::Vector2 a, engine::Vector2 b, int layer) {
    BoardIronData iron;
    iron.id = id;
    // The plate is placed by its midpoint and turned from a towards b, so the outline below is
    // written as if it lay flat along x around the origin.
    iron.position = (a + b) * 0.5f;
    iron.rotation = std::atan2(b.y - a.y, b.x - a.x) * engine::Mathf::Rad2Deg;
    iron.layer = layer;
    // Layers wrap after nine: 0 gives Iron1, 8 gives Iron9 and 9 gives Iron1 again.
    iron.physicsLayer = "Iron" + std::to_string(layer % 9 + 1);
    const float half = engine::Vector2::Distance(a, b) / 2, r = 1.1f;
    for (int i = 0; i <= 8; ++i) {
        const float t = -engine::Mathf::PI / 2 + engine::Mathf::PI * static_cast<float>(i) / 8;
        iron.outline.push_back({half + r * std::cos(t), r * std::sin(t)});
    }
    for (int i = 0; i <= 8; ++i) {
        const float t = engine::Mathf::PI / 2 + engine::Mathf::PI * static_cast<float>(i) / 8;
        iron.outline.push_back({-half + r * std::cos(t), r * std::sin(t)});
    }
    return iron;
}

BoardHoleData HoleAt(int id, engine::Vector2 p, bool screw) {
    BoardHoleData hole;
    hole.id = id;
    hole.position = p;
    hole.hasScrew = screw;
    return hole;
}

// One plate on holes 1 and 2; hole 3 free behind an extra-hole badge, hole 4 free.
BoardData ExtraHoleBoard() {
    BoardData board;
    board.name = "extra_hole_fixture.json";
    board.square.position = {0, 0.5f};
    board.square.outline = {{-8, -9.5f}, {8, -9.5f}, {8, 9.5f}, {-8, 9.5f}};
    board.bar.position = {0, -20};
    // The free holes stay clear of the plate even when it hangs from one screw: it then reaches 6
    // + 1.1 = 7.1 from that screw, while the nearest free hole is about 10.2 away.
    board.holes = {HoleAt(1, {-3, 4}, true), HoleAt(2, {3, 4}, true), HoleAt(3, {0, -6}, false),
                   HoleAt(4, {-5, -6}, false)};
    // Index 2 is the hole with id 3, as ids start at 1; reordering the list would move the badge.
    board.holes[2].hasAdsHole = true;
    board.irons = {Bar(1, {-3, 4}, {3, 4}, 0)};
    board.numberIron = 1;
    return board;
}

// The helpers are public because the case tables call them through a BoosterEffectTest reference,
// which protected access from a test's derived class would not allow.
class BoosterEffectTest : public BoosterFixture {
public:
    testing::AssertionResult TapBooster(const std::string& name) {
        return harness.Click("GameCanvas/HUD/Boosters/" + name + "Slot/" + name);
    }
    // Opens the bomb-loss popup for a bare object in place of a real bomb and presses its revive
    // button, which leads on to the booster popup. The tests that go on to pay replace
    // FormGame::reviveBombItem first. The click is checked with EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    engine::GameObject* OpenBombLoss() {
        engine::GameObject* bomb = engine::GameObject::Create("Bomb");
        Form().OpenPopupLoseByBomb(bomb);
        harness.Advance(0.5f, DT);
        EXPECT_TRUE(harness.Click(POPUPS + "PopupLoseByBomb/Panel/ReviveBombBtn"));
        harness.Frames(1, DT);
        Settle();
        return bomb;
    }
};

// ---- Each booster on the board ----

TEST_F(BoosterEffectTest, ReplayStartsTheStepAgainAfterTheSpend) {
    Play(1, true, 20, 3);
    MoveByTaps(FirstRecordedMove());
    engine::Ref<engine::GameObject> step(harness.Find("GameCanvas"));
    ASSERT_TRUE(TapBooster("Replay"));
    Settle();
    ASSERT_TRUE(Pay("SilverTicketClaimBtn", 0.55f));
    EXPECT_EQ(Save().silverTicket, 2);
    // The scene change has started before the ticket spend is reported.
    EXPECT_EQ(Matching({"booster_spend", "silver_ticket_spend"}),
              (std::vector<std::string>{"booster_spend|replay|2|2", "silver_ticket_spend|replay|2|2"}));
    // Waits up to 8 s for both halves of the scene change. A GameCanvas alone proves nothing while
    // the old one is still there, so the reference to the old one must have gone empty as well.
    for (int i = 0; i < 80 && (step || !harness.Find("GameCanvas")); ++i) harness.Advance(0.1f, DT);
    ASSERT_FALSE(step);
    harness.Advance(0.5f, DT);
    EXPECT_TRUE(Save().isNextLevel) << "the same step starts again";
    // The first recorded move was made before the replay, so a screw back in its starting hole
    // shows that the board was set up again.
    auto solution = BoardHint::RecordedSolution(Level::Instance->boardName);
    ASSERT_TRUE(solution);
    EXPECT_TRUE(FindHole(solution->front().fromHole)->hasScrew) << "the board is fresh";
}

TEST_F(BoosterEffectTest, UnscrewTakesOutTheNextScrewTapped) {
    Play(1, false);
    const std::vector<int> before = ScrewedHoles();
    ASSERT_TRUE(TapBooster("Screw"));
    Settle();
    ASSERT_TRUE(Pay("TicketClaimBtn"));
    EXPECT_TRUE(Form().isBlockPlay) << "the board opens 0.2 s after the payment takes effect";
    // The board and the clock are released apart: after 0.2 s the board takes taps again, but the
    // count-down stays held until a screw has been taken out.
    harness.Advance(0.2f, DT);
    EXPECT_FALSE(Form().countTween.IsPlaying()) << "the count-down waits for the pick";
    EXPECT_FALSE(Form().isBlockPlay);
    const int picked = before.front();
    TapHole(picked);
    harness.Advance(0.5f, DT);
    EXPECT_FALSE(FindHole(picked)->hasScrew);
    EXPECT_EQ(ScrewedHoles().size(), before.size() - 1);
    EXPECT_FALSE(GamePlay::instance->isDeleteScrew);
    EXPECT_TRUE(Form().countTween.IsPlaying());
    EXPECT_TRUE(Form().screwBtn->interactable);
    EXPECT_EQ(Save().fbSumBoosterUnscrewCount, 1);
}

TEST_F(BoosterEffectTest, ExtraHoleOpensTheHoleAndIsCountedOnce) {
    const BoardData board = ExtraHoleBoard();
    Play(0, false, 5, 20, &board);
    const int holes = Save().fbSumBoosterHoleCount;
    TapHole(3);
    Settle();
    ASSERT_TRUE(Shown("PopupBooster"));
    EXPECT_EQ(Booster().currentBoosterId, 3);
    UserConfigManager::Instance->userType = UserConfigManager::UserType::OldUser;
    // Switching the popup off and on makes it work out its offers again, now for the user type set
    // above.
    Booster().gameObject()->SetActive(false);
    Booster().gameObject()->SetActive(true);
    EXPECT_EQ(Offered(), (std::set<std::string>{"TicketClaimBtn", "AdsClaimBtn"}));
    ASSERT_TRUE(Pay("TicketClaimBtn"));
    EXPECT_EQ(Save().ticket, 4);
    EXPECT_FALSE(FindHole(3)->hasAdsHole);
    EXPECT_FALSE(Shown("PopupBooster"));
    EXPECT_FALSE(Form().isBlockPlay);
    // Mended: the popup no longer reports the extra hole besides the board.
    EXPECT_EQ(Count("booster_spend|ingame_hole"), 1);
    // Counted without a booster name, so a second spend event under another name would show up
    // here too.
    EXPECT_EQ(Count("booster_spend"), 1);
    EXPECT_EQ(Save().fbSumBoosterHoleCount, holes + 1);
    MoveByTaps({1, 3});
    EXPECT_TRUE(FindHole(3)->hasScrew) << "the opened hole takes a screw";
}

TEST_F(BoosterEffectTest, AFailedAdOfferedWithoutThePopupLetsTheBoardGo) {
    // The ad stays open until FinishShow is called, which lets the test look at the held board
    // while it is showing.
    mediation->autoFinish = false;
    const BoardData board = ExtraHoleBoard();
    Play(0, false, 5, 20, &board);
    harness.Advance(1.0f, DT);
    LevelManager::instance->isHoleAds = true;  // the badge asks for an ad at once
    TapHole(3);
    harness.Frames(2, DT);
    EXPECT_FALSE(Shown("PopupBooster"));
    ASSERT_TRUE(mediation->IsShowing());
    EXPECT_EQ(Count("rewarded|ingame_hole"), 1);
    EXPECT_TRUE(Form().isBlockPlay);
    ASSERT_TRUE(mediation->FinishShow(false));
    harness.Advance(0.5f, DT);
    EXPECT_TRUE(FindHole(3)->hasAdsHole);
    EXPECT_FALSE(UIManager::IsInputBlocked());
    EXPECT_FALSE(Form().isBlockPlay) << "mended: the board is no longer left held";
    EXPECT_TRUE(Form().countTween.IsPlaying());
}

TEST_F(BoosterEffectTest, UndoTakesBackTheLastMove) {
    Play(1, false);
    const std::vector<int> before = ScrewedHoles();
    MoveByTaps(FirstRecordedMove());
    // Without this check the comparison after the undo could pass on a move that never happened.
    ASSERT_NE(ScrewedHoles(), before);
    ASSERT_TRUE(TapBooster("Undo"));
    Settle();
    ASSERT_TRUE(Pay("SilverTicketClaimBtn"));
    EXPECT_EQ(ScrewedHoles(), before);
    EXPECT_EQ(Save().silverTicket, 19);
    EXPECT_TRUE(Form().isUndoTwice);
    EXPECT_FALSE(Form().isBlockPlay);
    EXPECT_TRUE(Form().countTween.IsPlaying());
    // The next undo costs 2, as its price badge says.
    EXPECT_EQ(harness.ReadText("GameCanvas/HUD/Boosters/UndoSlot/Undo/Price/Value"), "2");
    harness.Advance(0.5f, DT);
    // The undo put the board back to its start, so the same first move can be made again to give
    // the second undo something to take back.
    MoveByTaps(FirstRecordedMove());
    ASSERT_TRUE(TapBooster("Undo"));
    Settle();
    EXPECT_EQ(Offered(), (std::set<std::string>{"SilverTicketTwiceClaimBtn"}));
}

TEST_F(BoosterEffectTest, ExtraTimeGivesAFreshMinute) {
    Play(1, false);
    harness.Advance(20.0f, DT);
    Form().RequireOnce();
    Form().OfferBooster(4, true);
    Settle();
    ASSERT_TRUE(Pay("SilverTicketClaimBtn"));
    EXPECT_EQ(Form().timeRevive, 1);
    // The clock is set to about 60 rather than having a minute added to what was left after the 20
    // s above.
    EXPECT_NEAR(Form().currentDuration, 60, 1);
    EXPECT_TRUE(Form().countTween.IsPlaying());
    EXPECT_FALSE(Form().isBlockPlay);
    EXPECT_TRUE(Form().isTimeTwice);
    EXPECT_EQ(Count("booster_spend|revive"), 1);
}

TEST_F(BoosterEffectTest, BombReviveTakesBackTheMoveAndGivesTheBombMoreTimeOrMoves) {
    struct Case {
        int type;
        const char* desc;
        int amount;
        const char* placement;
    };
    for (const Case& c : {Case{0, "The bomb went off!", 30, "revive_bomb_timer"},
                          Case{1, "The bomb ran out of moves!", 5, "revive_bomb_move"}}) {
        SCOPED_TRACE(c.placement);
        std::vector<int> revived;
        // Both hooks refer to this round's own variables, so they are set anew in each round. The
        // list records every call, which lets the test demand exactly one revive, with 30 for the
        // timer bomb or 5 for the move bomb.
        FormGame::reviveBombItem = [&](engine::GameObject*, int amount) { revived.push_back(amount); };
        FormGame::bombTypeOf = [&](engine::GameObject*) { return c.type; };
        Play(1, true);
        const std::vector<int> before = ScrewedHoles();
        MoveByTaps(FirstRecordedMove());
        OpenBombLoss();
        ASSERT_TRUE(Shown("PopupBooster"));
        EXPECT_EQ(harness.ReadText(BOOSTER + "BoosterDesc"), c.desc);
        EXPECT_EQ(Active(harness.Find(BOOSTER + "Picture/TimerBomb")), c.type == 0);
        EXPECT_EQ(Active(harness.Find(BOOSTER + "Picture/MoveBomb")), c.type == 1);
        ASSERT_TRUE(Pay("AdsClaimBtn", 1.0f));
        EXPECT_EQ(Count(std::string("rewarded|") + c.placement), 1);
        EXPECT_EQ(revived, std::vector<int>{c.amount});
        EXPECT_EQ(ScrewedHoles(), before) << "the last move is taken back";
        EXPECT_FALSE(Shown("PopupLoseByBomb")) << "the revive answers the loss";
        EXPECT_FALSE(Form().isBlockPlay);
        EXPECT_TRUE(Form().isReviceBombTwice);
    }
}

TEST_F(BoosterEffectTest, TheHammerIsOfferedOnceTheBoardHasItAndStartsIt) {
    int strikes = 0;
    // Counts the strikes in place of sending a hammer across the board.
    PopupBooster::userBoosterHammer = [&] { ++strikes; };
    Play(1, false);
    ASSERT_EQ(harness.WhyNotClickable(Form().hammerBtn.get()), "");
    ASSERT_TRUE(TapBooster("Hammer"));
    Settle();
    ASSERT_TRUE(Pay("SilverTicketClaimBtn"));
    EXPECT_EQ(strikes, 1);
    EXPECT_EQ(Save().silverTicket, 19);
    EXPECT_FALSE(Form().isBlockPlay);
    EXPECT_EQ(harness.ReadText("GameCanvas/HUD/Boosters/HammerSlot/Hammer/Price/Value"), "2");
    // Paid with an ad, it strikes after the reward's skip-ads check.
    Form().RequireOnce();
    ASSERT_TRUE(TapBooster("Hammer"));
    Settle();
    EXPECT_EQ(Offered(), (std::set<std::string>{"SilverTicketTwiceClaimBtn"}));
    ASSERT_TRUE(harness.Click(BOOSTER + "Close"));
    // After the first purchase only the double silver price is offered, with no ad button.
    // Clearing the flag by hand brings back the first tier, so the ad path can be tested; the
    // popup closed in between must not add a strike.
    Form().isHammerTwice = false;
    Form().RequireOnce();
    ASSERT_TRUE(TapBooster("Hammer"));
    Settle();
    ASSERT_TRUE(Pay("AdsClaimBtn", 1.0f));
    EXPECT_EQ(Count("rewarded|hammer"), 1);
    EXPECT_EQ(strikes, 2);
    EXPECT_FALSE(Form().isHammerBooster);
}

// ---- What the analytics hear ----

TEST_F(BoosterEffectTest, SpendEventsFollowTheCurrencyAndTheTier) {
    struct Case {
        const char* name;
        std::function<void(BoosterEffectTest&)> open;
        const char* button;
        std::vector<std::string> events;
    };
    // Builds an opener that sets the price tier before the tap: no flag gives the single price,
    // twice alone the double and both the triple. The flags are captured by value because the
    // opener runs after this call has returned.
    auto screw = [](bool twice, bool thrice) {
        return [twice, thrice](BoosterEffectTest& t) {
            t.Form().isScrewTwice = twice;
            t.Form().isScrewThrice = thrice;
            ASSERT_TRUE(t.TapBooster("Screw"));
        };
    };
    // The currency is chosen once the popup is already open, so the popup is switched off and on
    // to offer the matching button.
    auto bomb = [](bool silver) {
        return [silver](BoosterEffectTest& t) {
            t.MoveByTaps(t.FirstRecordedMove());
            t.OpenBombLoss();
            t.Booster().isSilverTicket = silver;
            t.harness.Find(POPUPS + "PopupBooster")->SetActive(false);
            t.harness.Find(POPUPS + "PopupBooster")->SetActive(true);
        };
    };
    const std::vector<std::string> spends = {"ticket_spend", "silver_ticket_spend", "booster_spend"};
    // The strings are compared letter by letter, upper and lower case included, so a renamed event
    // or placement fails here. The endings |2|2 go with Play(1, true), level index 1 on its second
    // step.
    const Case cases[] = {
        {"unscrew 1",
         screw(false, false),
         "TicketClaimBtn",
         {"ticket_spend|screw_ingame|2|2", "booster_spend|screw|2|2"}},
        {"unscrew 2",
         screw(true, false),
         "TicketTwiceClaimBtn",
         {"ticket_spend_x2|screw_ingame|2|2", "booster_spend|screw|2|2"}},
        {"unscrew 3",
         screw(true, true),
         "TicketThriceClaimBtn",
         {"ticket_spend_x3|screw_ingame|2|2", "booster_spend|screw|2|2"}},
        {"undo 2",
         [](BoosterEffectTest& t) {
             t.MoveByTaps(t.FirstRecordedMove());
             t.Form().isUndoTwice = true;
             ASSERT_TRUE(t.TapBooster("Undo"));
         },
         "SilverTicketTwiceClaimBtn",
         {"silver_ticket_spend_x2|undo|2|2", "booster_spend|undo|2|2"}},
        {"bomb, silver tickets",
         bomb(true),
         "SilverTicketClaimBtn",
         {"silver_ticket_spend|revice_bomb_timer|2|2", "booster_spend|revive_bomb_Timer|2|2"}},
        {"bomb, tickets",
         bomb(false),
         "TicketClaimBtn",
         {"ticket_spend|revive_bomb_timer|2|2", "booster_spend|revive_bomb_Timer|2|2"}},
    };
    FormGame::reviveBombItem = [](engine::GameObject*, int) {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(1, true);
        c.open(*this);
        Settle();
        // Drops what was reported while the popup was being opened, so only the payment's own
        // events are compared.
        ClearEvents();
        ASSERT_TRUE(Pay(c.button));
        // The filter also lets the _x2 and _x3 names through, so a third-tier purchase that
        // reported a plain ticket_spend besides ticket_spend_x3 would fail.
        EXPECT_EQ(Matching({"ticket_spend", "silver_ticket_spend", "booster_spend"}), c.events);
    }
}

TEST_F(BoosterEffectTest, RewardedAdsUseEachBoostersPlacement) {
    struct Case {
        const char* name;
        std::function<void(BoosterEffectTest&)> open;
        const char* placement;
    };
    const Case cases[] = {
        {"replay", [](BoosterEffectTest& t) { ASSERT_TRUE(t.TapBooster("Replay")); }, "replay_ingame"},
        {"unscrew", [](BoosterEffectTest& t) { ASSERT_TRUE(t.TapBooster("Screw")); }, "screw_ingame"},
        {"undo",
         [](BoosterEffectTest& t) {
             t.MoveByTaps(t.FirstRecordedMove());
             ASSERT_TRUE(t.TapBooster("Undo"));
         },
         "undo"},
        {"hint", [](BoosterEffectTest& t) { t.Form().Hint(); }, "hint_ingame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(1, true);
        Save().rewardShareCount = 0;  // no share due
        harness.Advance(1.0f, DT);
        c.open(*this);
        Settle();
        ClearEvents();
        ASSERT_TRUE(Pay("AdsClaimBtn", 0.6f));
        // The whole list is compared, so a second ad request under any placement fails as well as
        // a wrong name.
        EXPECT_EQ(Matching({"rewarded|"}), std::vector<std::string>{std::string("rewarded|") + c.placement});
    }
}

TEST_F(BoosterEffectTest, AggregateCountersStopPastLevelTwentyFive) {
    // The two indexes stand on either side of the limit: at 24 the saved counter goes up by one,
    // at 25 it stays as it was.
    for (int level : {24, 25}) {
        SCOPED_TRACE(level);
        Play(level, false);
        const int before = Save().fbSumBoosterUnscrewCount;
        ASSERT_TRUE(TapBooster("Screw"));
        Settle();
        ASSERT_TRUE(Pay("TicketClaimBtn"));
        EXPECT_EQ(Save().fbSumBoosterUnscrewCount, before + (level < 25 ? 1 : 0));
        EXPECT_EQ(Count("booster_spend|screw"), 1) << "the event is sent either way";
    }
}

}  // namespace
