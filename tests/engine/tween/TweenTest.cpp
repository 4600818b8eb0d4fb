/*
 * Checks single tweens from creation to end: values, easing, delays, loops, callbacks, pausing,
 * killing and ownership. A test makes a tween through Tween, runs frames with Step, then reads the
 * target, the handle and the names gathered in calls. Making a tween does not move its target,
 * except with From; the change comes in the tween phase, between Update and LateUpdate. Tweens are
 * found by their owner, and they end without a completion callback when that owner is killed or
 * destroyed.
 */
#include <cmath>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/Easing.h"

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenHandle;
using engine::Vector3;

namespace {

TEST_F(TweenTest, MoveFollowsTheDefaultEaseAndLandsExactlyOnTheEnd) {
    auto* t = MakeTransform();
    int completions = 0;
    TweenHandle h = Tween::LocalMove(t, {4, -2, 0}, 1.0f).OnComplete([&] { ++completions; });
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(t->localPosition(), Vector3{});  // starts in the tween phase, not at creation
    Step();
    // OutQuad is the ease used when none is set: at a quarter of the time x is 4 * 0.4375 = 1.75,
    // not 1.
    EXPECT_FLOAT_EQ(t->localPosition().x, 4 * engine::Easing::Evaluate(Ease::OutQuad, 0.25f));
    Step(3);
    EXPECT_EQ(t->localPosition(), (Vector3{4, -2, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    // Frames after the end must not fire the completion again.
    Step(4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, EndValuesAreExactForAwkwardNumbers) {
    auto* t = MakeTransform("t", {0.1f, 0.3f, 0});
    float value = 0.7f;
    int count = 3;
    Tween::Move(t, {0.7f, -0.9f, 0.2f}, 0.3f).SetEase(Ease::InOutBack);
    Tween::To(nullptr, [&] { return value; }, [&](float v) { value = v; }, 0.1f, 0.3f).SetEase(Ease::OutElastic);
    Tween::Value<int>(nullptr, 3, 17, 0.7f, [&](int v) { count = v; });
    // About one second in frames that do not divide 0.3 s or 0.7 s evenly. The last step therefore
    // overshoots the duration, and computing start + (end - start) could miss the end by a
    // rounding error, so the checks below ask for exact equality.
    Frames(60, 1.0f / 60.0f);
    EXPECT_EQ(t->position(), (Vector3{0.7f, -0.9f, 0.2f}));
    EXPECT_EQ(value, 0.1f);
    EXPECT_EQ(count, 17);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsTakenAfterIt) {
    auto* t = MakeTransform();
    std::vector<float> starts;
    Tween::LocalMoveX(t, 10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
        starts.push_back(t->localPosition().x);
    });
    Step();
    t->SetLocalPosition({2, 0, 0});  // moved during the delay
    // The delay ends on this frame with no movement time left over, so OnStart sees 2 and x is
    // still 2. From there the tween covers 2 to 10, which makes 6 the half-way value.
    Step();
    EXPECT_EQ(starts, (std::vector<float>{2}));
    EXPECT_FLOAT_EQ(t->localPosition().x, 2);
    Step(2);
    EXPECT_FLOAT_EQ(t->localPosition().x, 6);
    Step(2);
    EXPECT_EQ(t->localPosition().x, 10);
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> xs;  // x after each quarter-second frame, linear 0 -> 4 over 1 s
    // False also means that exactly one completion is expected, however many cycles were played;
    // true means none so far.
    bool activeAfter;
};

// WithParamInterface is used because TweenTest already is a gtest fixture; TestWithParam would
// bring in a second Test base.
class TweenLoops : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PositionsAtKnownTimes) {
    const LoopCase& c = GetParam();
    auto* t = MakeTransform();
    int completions = 0;
    TweenHandle h = Tween::LocalMoveX(t, 4, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetLoops(c.loops, c.type)
                        .OnComplete([&] { ++completions; });
    for (size_t i = 0; i < c.xs.size(); ++i) {
        Step();
        EXPECT_FLOAT_EQ(t->localPosition().x, c.xs[i]) << "frame " << i + 1;
    }
    EXPECT_EQ(h.IsActive(), c.activeAfter);
    EXPECT_EQ(completions, c.activeAfter ? 0 : 1);
}

// A frame that falls on the border between two cycles belongs to the new one: Restart shows 0 at 1
// s, not 4. The end of the last cycle is kept, so Restart finishes on 4 and an even number of yoyo
// cycles on 0. Incremental starts its second cycle where the first ended, going from 4 to 8. Where
// the last value is repeated, the extra frame checks that the finished tween stays put.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenLoops,
    testing::Values(LoopCase{"Restart", 2, LoopType::Restart, {1, 2, 3, 0, 1, 2, 3, 4, 4}, false},
                    LoopCase{"Yoyo2", 2, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 0}, false},
                    LoopCase{"Yoyo3", 3, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4}, false},
                    LoopCase{"Incremental", 2, LoopType::Incremental, {1, 2, 3, 4, 5, 6, 7, 8, 8}, false},
                    LoopCase{"EndlessYoyo", -1, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 0, 1},
                             true},
                    LoopCase{"LoopsZeroPlaysOnce", 0, LoopType::Yoyo, {1, 2, 3, 4, 4}, false}),
    [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, UnscaledTweenRunsWhileTheGameIsFrozen) {
    auto* scaled = MakeTransform("scaled");
    auto* unscaled = MakeTransform("unscaled");
    Tween::LocalMoveX(scaled, 1, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) makes the tween follow real time, so timeScale does not touch it.
    Tween::LocalMoveX(unscaled, 1, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    engine::Time::timeScale = 0;
    Step(2);
    EXPECT_EQ(scaled->localPosition().x, 0);
    EXPECT_FLOAT_EQ(unscaled->localPosition().x, 0.5f);
    // Two frames at half speed give the scaled tween 2 * 0.125 = 0.25 s, while the unscaled one
    // gets its remaining 0.5 s and finishes.
    engine::Time::timeScale = 0.5f;
    Step(2);
    EXPECT_FLOAT_EQ(scaled->localPosition().x, 0.25f);
    EXPECT_EQ(unscaled->localPosition().x, 1);
}

TEST_F(TweenTest, KillLeavesTheValueWhileCompleteJumpsToTheEnd) {
    auto* killed = MakeTransform("killed");
    auto* completed = MakeTransform("completed");
    auto* killCompleted = MakeTransform("killCompleted");
    // The weights 1, 10 and 100 make the sum tell which completions ran: 110 means b and c once
    // each, and a not at all.
    int fired = 0;
    auto a = Tween::LocalMoveX(killed, 4, 1.0f).SetEase(Ease::Linear).OnComplete([&] { fired += 1; });
    auto b = Tween::LocalMoveX(completed, 4, 1.0f).SetEase(Ease::Linear).OnComplete([&] { fired += 10; });
    auto c = Tween::LocalMoveX(killCompleted, 4, 1.0f).SetEase(Ease::Linear).OnComplete([&] { fired += 100; });
    Step();
    a.Kill();
    b.Complete();
    // Kill with true completes the tween first: the end value is written and the completion fires.
    c.Kill(true);
    EXPECT_EQ(killed->localPosition().x, 1);
    EXPECT_EQ(completed->localPosition().x, 4);
    EXPECT_EQ(killCompleted->localPosition().x, 4);
    EXPECT_EQ(fired, 110);
    Step(8);
    EXPECT_EQ(killed->localPosition().x, 1);
    EXPECT_EQ(fired, 110);
    for (auto* h : {&a, &b, &c}) EXPECT_FALSE(h->IsActive());
}

TEST_F(TweenTest, CompleteBeforeStartAndOnLoopsGoesToTheFinalState) {
    auto* notStarted = MakeTransform("a");
    auto* yoyo = MakeTransform("b");
    auto* endless = MakeTransform("c");
    std::vector<std::string> order;
    auto a = Tween::LocalMoveX(notStarted, 4, 1.0f).SetDelay(5).OnStart([&] { order.push_back("start"); }).OnComplete([&] {
        order.push_back("complete");
    });
    // The tween is still in its five-second delay. Complete skips the rest of it and fires OnStart
    // before OnComplete, so code that relies on that pair sees both.
    a.Complete();
    EXPECT_EQ(notStarted->localPosition().x, 4);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "complete"}));

    auto b = Tween::LocalMoveX(yoyo, 4, 1.0f).SetLoops(2, LoopType::Yoyo);
    auto c = Tween::LocalMoveX(endless, 4, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // After 1.25 s both tweens are in their second cycle; for b that is also the last one.
    Step(5);  // the endless one is a quarter into its backward cycle
    b.Complete();
    c.Complete();
    EXPECT_EQ(yoyo->localPosition().x, 0);     // two yoyo cycles end where they began
    EXPECT_EQ(endless->localPosition().x, 0);  // the current backward cycle runs out
    EXPECT_FALSE(c.IsActive());
}

TEST_F(TweenTest, LoopsCanBeCutShortToFinishAnEndlessTween) {
    auto* t = MakeTransform();
    auto h = Tween::LocalMoveX(t, 4, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // 1.75 s is inside the backward cycle, where Complete alone would end on 0. With the loop
    // count cut to 1, the end of the single forward cycle is the final state, so x becomes 4.
    Step(7);
    h.SetLoops(1).Complete();
    EXPECT_EQ(t->localPosition().x, 4);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, FinishedAndEmptyHandlesAreInert) {
    auto* t = MakeTransform();
    int fired = 0;
    TweenHandle done = Tween::LocalMoveX(t, 1, 0.25f).OnComplete([&] { ++fired; });
    Step(2);
    TweenHandle empty;
    for (TweenHandle* h : {&done, &empty}) {
        // Setters on a dead handle return something that can be chained further, but they attach
        // nothing: if this callback took hold, the Complete below would add 100.
        h->SetEase(Ease::InBack).SetDelay(1).SetLoops(3).SetUpdate(true).OnComplete([&] { fired += 100; });
        h->Pause();
        h->Play();
        h->Complete();
        h->Kill(true);
        h->Kill();
        EXPECT_FALSE(h->IsActive());
        EXPECT_FALSE(h->IsPlaying());
        EXPECT_FALSE(static_cast<bool>(*h));
    }
    EXPECT_EQ(fired, 1);
    // A move without a transform has nothing to write to and gives a dead handle. Tweens that work
    // through accessors do run with a null owner, as other tests here show.
    EXPECT_FALSE(Tween::LocalMove(nullptr, {1, 1, 1}, 1).IsActive());
}

TEST_F(TweenTest, PauseStopsTheClockAndPlayResumesIt) {
    auto* t = MakeTransform();
    auto h = Tween::LocalMoveX(t, 4, 1.0f).SetEase(Ease::Linear);
    Step();
    h.Pause();
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    // A full second passes, enough to finish the tween if its clock were running.
    Step(4);
    EXPECT_EQ(t->localPosition().x, 1);
    h.Play();
    EXPECT_TRUE(h.IsPlaying());
    // The clock goes on from 0.25 s, with no catching up for the paused time.
    Step();
    EXPECT_EQ(t->localPosition().x, 2);
}

TEST_F(TweenTest, CallbacksFireInOrderAndCompleteOnlyOnceAtTheVeryEnd) {
    auto* t = MakeTransform();
    Tween::LocalMoveX(t, 1, 0.5f)
        .SetLoops(2, LoopType::Restart)
        .OnStart(Record("start"))
        .OnUpdate(Record("update"))
        .OnComplete(Record("complete"));
    Step(6);
    // Two cycles of 0.5 s make four updates. OnStart does not repeat for the second cycle, the
    // last update comes before the completion, and the two extra frames add nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "update", "update", "update", "complete"}));
}

TEST_F(TweenTest, RelativeAndFromTweens) {
    auto* relative = MakeTransform("relative", {1, 1, 0});
    auto* from = MakeTransform("from", {1, 1, 0});
    // The given value is added to the start: {1, 1, 0} + {2, 0, 0} = {3, 1, 0}.
    Tween::LocalMove(relative, {2, 0, 0}, 0.5f).SetRelative();
    // From swaps the ends: the given value becomes the start and the position at this call becomes
    // the end.
    Tween::LocalMove(from, {5, 5, 0}, 0.5f).SetEase(Ease::Linear).From();
    EXPECT_EQ(from->localPosition(), (Vector3{5, 5, 0}));  // jumps to the from value at once
    Step();
    EXPECT_EQ(from->localPosition(), (Vector3{3, 3, 0}));
    Step();
    EXPECT_EQ(relative->localPosition(), (Vector3{3, 1, 0}));
    EXPECT_EQ(from->localPosition(), (Vector3{1, 1, 0}));
}

TEST_F(TweenTest, IntegerCountdownRoundsAndEndsOnZero) {
    std::vector<int> shown;
    Tween::Value<int>(nullptr, 60, 0, 60.0f, [&](int v) { shown.push_back(v); }).SetEase(Ease::Linear);
    Frames(61, 1.0f);
    // Stops the test here if the list is too short, since the index and the ends are read next.
    ASSERT_GE(shown.size(), 60u);
    EXPECT_EQ(shown.front(), 59);
    // After 30 frames 30 is left. Rounding matters for such values: a result of 29.999998 would be
    // cut down to 29 by plain truncation.
    EXPECT_EQ(shown[29], 30);
    EXPECT_EQ(shown.back(), 0);
}

TEST_F(TweenTest, FadeChangesOnlyAlphaAndColorToReachesTheColour) {
    engine::Color tint{0.2f, 0.4f, 0.6f, 1.0f};
    engine::Color other = engine::Color::white();
    auto get = [&] { return tint; };
    auto set = [&](engine::Color c) { tint = c; };
    // Fade reads the colour through get at each step and replaces alpha alone, which is why the
    // red that is changed half way survives to the end.
    Tween::Fade(nullptr, get, set, 0.0f, 0.5f).SetEase(Ease::Linear);
    Tween::ColorTo(nullptr, [&] { return other; }, [&](engine::Color c) { other = c; }, engine::Color::red(), 0.5f);
    Step();
    EXPECT_FLOAT_EQ(tint.a, 0.5f);
    tint.r = 0.9f;  // someone else changes the colour mid-fade
    Step();
    EXPECT_EQ(tint, (engine::Color{0.9f, 0.4f, 0.6f, 0.0f}));
    EXPECT_EQ(other, engine::Color::red());
}

TEST_F(TweenTest, RotationTakesTheShortWayInFastMode) {
    auto* fast = MakeTransform("fast");
    auto* around = MakeTransform("around");
    fast->SetLocalEulerAngles({0, 0, 350});
    around->SetLocalEulerAngles({0, 0, 350});
    // From 350 to 10 the short way is +20 degrees, through 360. FastBeyond360 takes the numbers as
    // they are and turns by -340, so half way it is at 350 - 170 = 180.
    Tween::LocalRotateZ(fast, 10, 1.0f).SetEase(Ease::Linear);
    Tween::LocalRotateZ(around, 10, 1.0f, engine::RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Step(2);
    // The angle may read as just above 0 or just below 360 here; DeltaAngle treats both as close
    // to 0.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, fast->localEulerAngles().z), 0, 1e-3f);
    EXPECT_NEAR(around->localEulerAngles().z, 180, 1e-3f);
    Step(2);
    EXPECT_NEAR(fast->localEulerAngles().z, 10, 1e-3f);
    EXPECT_NEAR(around->localEulerAngles().z, 10, 1e-3f);

    auto* full = MakeTransform("full");
    Tween::Rotate(full, {0, 0, -20}, 0.5f);
    Step(2);
    // Angles are read back in the range 0 to 360, so -20 comes out as 340.
    EXPECT_NEAR(full->eulerAngles().z, 340, 1e-3f);
}

TEST_F(TweenTest, PunchShakeAndJumpEndWhereTheyShould) {
    auto* punched = MakeTransform("punched");
    auto* shaken = MakeTransform("shaken", {3, 4, 0});
    auto* jumper = MakeTransform("jumper", {-2, 0, 0});
    Tween::PunchScale(punched, {0.5f, 0.5f, 0}, 1.0f, 4);
    Tween::ShakePosition(shaken, 1.0f, 0.5f, 10, 90, true);
    Tween::LocalJump(jumper, {2, 0, 0}, 1.0f, 2, 1.0f);
    float maxScale = 0, maxShake = 0, maxJump = 0;
    // 59 frames stop just short of one second, so the peaks are taken while all three tweens still
    // run. The two frames after the loop carry them past the end.
    for (int i = 0; i < 59; ++i) {
        Frames(1, 1.0f / 60.0f);
        maxScale = std::max(maxScale, punched->localScale().x);
        maxShake = std::max(maxShake, (shaken->position() - Vector3{3, 4, 0}).magnitude());
        maxJump = std::max(maxJump, jumper->localPosition().y);
    }
    EXPECT_GT(maxScale, 1.3f);
    EXPECT_GT(maxShake, 0.1f);
    // The strength of 0.5 limits the length of the whole offset, not each axis on its own; the
    // small margin is for float rounding.
    EXPECT_LE(maxShake, 0.5f + 1e-4f);
    EXPECT_GT(maxJump, 0.9f);
    Frames(2, 1.0f / 60.0f);
    // Punch and shake are offsets around the start value, and they must vanish completely at the
    // end, leaving no drift if they are played again and again.
    EXPECT_EQ(punched->localScale(), Vector3::one());
    EXPECT_EQ(shaken->position(), (Vector3{3, 4, 0}));
    EXPECT_EQ(jumper->localPosition(), (Vector3{2, 0, 0}));
}

// A component with a value only reachable through accessors, like a UI fill amount.
class Gauge : public engine::Component {
public:
    float fill() const { return fill_; }
    void SetFill(float v) { fill_ = v; ++writes; }
    // Counts the calls of SetFill, so a test can tell how often a tween wrote and not just what it
    // wrote last.
    int writes = 0;

private:
    float fill_ = 0;
};

TEST_F(TweenTest, GenericToDrivesAnyAccessorPair) {
    auto* gauge = engine::GameObject::Create("gauge")->AddComponent<Gauge>();
    auto h = Tween::To(gauge, [gauge] { return gauge->fill(); }, [gauge](float v) { gauge->SetFill(v); }, 1.0f, 0.5f);
    EXPECT_TRUE(Tween::IsTweening(gauge));
    Step(2);
    EXPECT_EQ(gauge->fill(), 1.0f);
    // One write per frame: none when the tween is made, and no second one for landing on the end.
    EXPECT_EQ(gauge->writes, 2);
    EXPECT_FALSE(Tween::IsTweening(gauge));
}

// Records the x it sees in Update and in LateUpdate.
class FrameWatcher : public engine::Component {
public:
    void Update() override {
        // Sampled before the tween is made, so the first entry is the untouched position.
        seenInUpdate.push_back(transform()->localPosition().x);
        if (startInUpdate) {
            startInUpdate = false;
            Tween::LocalMoveX(transform(), 4, 1.0f).SetEase(Ease::Linear);
        }
    }
    void LateUpdate() override { seenInLateUpdate.push_back(transform()->localPosition().x); }
    bool startInUpdate = true;
    std::vector<float> seenInUpdate, seenInLateUpdate;
};

TEST_F(TweenTest, ACustomCurveShapesTheTweenUntilANamedEaseReplacesIt) {
    auto* t = MakeTransform();
    // Half way the cube gives 8 * 0.125 = 1.
    TweenHandle move = Tween::LocalMoveX(t, 8, 2.0f).SetEase([](float p) { return p * p * p; });
    Step(4);  // half way
    EXPECT_FLOAT_EQ(t->localPosition().x, 1.0f);
    // A new ease applies to the progress made so far, measured from the original start: at three
    // quarters x is 8 * 0.5625 = 4.5, whatever the old curve had shown.
    move.SetEase(Ease::InQuad);
    Step(2);  // three quarters
    EXPECT_FLOAT_EQ(t->localPosition().x, 4.5f);
    move.SetEase([](float p) { return p * p * p; });
    move.SetEase(engine::EaseFunction{});  // an empty curve gives the named ease back
    Step(1);
    EXPECT_FLOAT_EQ(t->localPosition().x, 8.0f * 0.875f * 0.875f);
}

// Value, offset and sequence tweens made in turns: each steps once a frame, in the order made, to its end.
TEST_F(TweenTest, TweensOfEveryKindStepInTheOrderTheyWereMade) {
    auto* mover = MakeTransform("mover");
    auto* puncher = MakeTransform("puncher");
    auto* sequenced = MakeTransform("sequenced");
    float value = 0;
    // This tween heads for y = 0 while MoveY on the same object heads for y = 2. MoveY was made
    // later and so steps later in each frame, which lets its y stand at the end.
    Tween::Move(mover, {1, 0, 0}, 1.0f).OnUpdate(Record("move"));
    Tween::To(nullptr, [&] { return value; }, [&](float v) { value = v; }, 3.0f, 1.0f).OnUpdate(Record("to"));
    Tween::MoveY(mover, 2, 1.0f).OnUpdate(Record("moveY"));
    Tween::NewSequence(nullptr).Append(Tween::LocalMoveX(sequenced, 4, 1.0f)).OnUpdate(Record("sequence"));
    Tween::PunchScale(puncher, {1, 1, 0}, 1.0f).OnUpdate(Record("punch"));
    Tween::LocalMove(puncher, {0, 5, 0}, 1.0f).OnUpdate(Record("localMove"));
    Step(4);
    const std::vector<std::string> frame = {"move", "to", "moveY", "sequence", "punch", "localMove"};
    std::vector<std::string> expected;
    // Six names for each of the four frames. The tween inside the sequence has no entry of its
    // own, as it steps within its sequence.
    for (int i = 0; i < 4; ++i) expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(mover->position(), (Vector3{1, 2, 0}));
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(sequenced->localPosition().x, 4.0f);
    EXPECT_EQ(puncher->localScale(), Vector3::one());
    EXPECT_EQ(puncher->localPosition(), (Vector3{0, 5, 0}));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, TweensRunAfterUpdateAndBeforeLateUpdate) {
    auto* w = engine::GameObject::Create("w")->AddComponent<FrameWatcher>();
    Step(2);
    // In the first frame Update sees 0 and makes the tween, which moves to 1 before LateUpdate
    // looks. The second frame goes from 1 to 2 in the same way.
    EXPECT_EQ(w->seenInUpdate, (std::vector<float>{0, 1}));
    EXPECT_EQ(w->seenInLateUpdate, (std::vector<float>{1, 2}));  // a tween made in Update moves that frame
}

TEST_F(TweenTest, TweensMadeAndKilledInsideCallbacksAreSafe) {
    auto* a = MakeTransform("a");
    auto* b = MakeTransform("b");
    int chained = 0;
    // Every update spawns tweens; the completion kills everything, itself included.
    Tween::LocalMoveX(a, 1, 0.5f)
        .OnUpdate([&] {
            // Adds 50 tweens while the tweens are being stepped, so stepping has to cope with the
            // collection growing under it.
            for (int i = 0; i < 50; ++i) Tween::LocalMoveY(b, static_cast<float>(i), 10.0f);
        })
        .OnComplete([&] {
            // Ends the tween whose callback is running. The callback goes on using its captures
            // after this line, so they must stay alive until it returns.
            Tween::KillAll();
            Tween::LocalMoveX(b, 3, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
                ++chained;
                Tween::LocalMoveX(b, 5, 0.25f).OnStart([&] { ++chained; });
            });
        });
    Step(2);
    EXPECT_EQ(b->localPosition().x, 0);  // made in a callback: starts on the next frame
    // Only the tween made after KillAll is left; the hundred spawned by the two updates are gone.
    EXPECT_EQ(Tween::ActiveCount(), 1);
    Step();
    EXPECT_EQ(b->localPosition().x, 3);
    Step(2);
    EXPECT_EQ(chained, 2);
    EXPECT_EQ(b->localPosition().x, 5);
}

TEST_F(TweenTest, TweenCompletingItselfFromItsOwnUpdateEndsOnce) {
    auto* t = MakeTransform();
    int completions = 0;
    // Declared before it is assigned because the callback captures it by reference. The first
    // update comes in a later frame, when h already holds the tween.
    TweenHandle h;
    h = Tween::LocalMoveX(t, 4, 1.0f).OnUpdate([&] { h.Complete(); }).OnComplete([&] { ++completions; });
    Step(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t->localPosition().x, 4);
}

TEST_F(TweenTest, KillByOwnerEndsOnlyThatOwnersTweens) {
    auto* a = MakeTransform("a");
    auto* b = MakeTransform("b");
    auto* gauge = engine::GameObject::Create("gauge")->AddComponent<Gauge>();
    Tween::LocalMoveX(a, 4, 1.0f).SetEase(Ease::Linear).OnComplete(Record("a-complete"));
    Tween::Scale(a, 2.0f, 1.0f);
    Tween::LocalMoveX(b, 4, 1.0f).SetEase(Ease::Linear);
    Tween::DelayedCall(gauge, 0.5f, Record("gauge-call"));
    Step();
    // Counts both the move and the scale of a. The second call below finds nothing left and
    // returns 0.
    EXPECT_EQ(Tween::Kill(a), 2);
    EXPECT_EQ(Tween::Kill(gauge), 1);
    EXPECT_EQ(Tween::Kill(a), 0);
    Step(4);
    // a stays where the first frame left it, a quarter of the way, while b goes on to its end.
    EXPECT_EQ(a->localPosition().x, 1);
    EXPECT_EQ(b->localPosition().x, 4);
    EXPECT_TRUE(calls.empty());

    // Killing by owner is no lasting ban: new tweens on the same transform run as usual.
    Tween::LocalMoveX(a, 8, 1.0f).OnComplete(Record("a-complete"));
    Step();
    EXPECT_EQ(Tween::Kill(a, true), 1);
    EXPECT_EQ(a->localPosition().x, 8);
    EXPECT_EQ(calls, (std::vector<std::string>{"a-complete"}));
}

TEST_F(TweenTest, KillAllCanSpareTweensOfKeptObjects) {
    auto* keptRoot = engine::GameObject::Create("kept");
    engine::DontDestroyOnLoad(keptRoot);
    // The child is not marked itself; it counts as kept through its parent, and so does a
    // component on it.
    auto* keptChild = engine::GameObject::Create("keptChild", keptRoot->transform());
    auto* keptGauge = keptChild->AddComponent<Gauge>();
    auto* scene = MakeTransform("scene");

    Tween::LocalMoveX(keptRoot->transform(), 4, 1.0f);
    Tween::DelayedCall(keptGauge, 0.5f, Record("kept-call"));
    Tween::DelayedCall(keptRoot, 0.5f, Record("kept-object-call"));
    Tween::LocalMoveX(scene, 4, 1.0f);
    Tween::DelayedCall(nullptr, 0.5f, Record("ownerless-call"));
    // The two that go are the scene object's move and the call without an owner. A tween counts as
    // kept whether its owner is a transform, a component or the game object itself.
    EXPECT_EQ(Tween::KillAll(true), 2);
    EXPECT_TRUE(Tween::IsTweening(keptRoot->transform()));
    EXPECT_FALSE(Tween::IsTweening(scene));
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept-call", "kept-object-call"}));
    // Both delayed calls are done after 0.5 s, so only the one-second move of the kept root is
    // left.
    EXPECT_EQ(Tween::KillAll(), 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetStopsItsTweensWithoutTouchingThem) {
    auto* t = MakeTransform("doomed");
    auto* gauge = t->gameObject()->AddComponent<Gauge>();
    auto* survivor = MakeTransform("survivor");
    auto move = Tween::LocalMoveX(t, 4, 1.0f).OnComplete(Record("move-complete"));
    auto fill = Tween::To(gauge, [gauge] { return gauge->fill(); }, [gauge](float v) { gauge->SetFill(v); }, 1.0f, 1.0f)
                    .OnUpdate(Record("fill-update"));
    auto call = Tween::DelayedCall(gauge, 1.0f, Record("call"));
    // The sequence belongs to the survivor although its first part moves the doomed object, so
    // destroying that object must end the part and not the sequence.
    auto seq = Tween::NewSequence(survivor);
    seq.Append(Tween::LocalMoveX(t, 2, 1.0f)).Append(Tween::LocalMoveX(survivor, 2, 0.5f).SetEase(Ease::Linear));
    Step();
    engine::Destroy(t->gameObject());
    Step();  // the object is freed at the end of this frame; nothing may write to it afterwards
    // Drops what was recorded while the gauge still lived, so that whatever shows up later comes
    // from a tween that outlived its target.
    calls.clear();
    // Eight frames in all make 2 s, enough for the whole 1.5 s timeline.
    Step(6);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fill.IsActive());
    EXPECT_FALSE(call.IsActive());
    EXPECT_EQ(survivor->localPosition().x, 2);  // the sequence goes on without its dead part
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayedCallsInGameTimeAndRealTime) {
    auto* owner = engine::GameObject::Create("owner");
    auto real = Tween::DelayedCall(owner, 1.0f, Record("real"));
    // The final false selects game time; without it the call counts real time. At half speed one
    // second takes four frames in real time and eight in game time.
    auto game = Tween::DelayedCall(owner, 1.0f, Record("game"), false);
    Tween::DelayedCall(owner, 0, Record("now"));
    engine::Time::timeScale = 0.5f;
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"now"}));
    Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"now", "real"}));
    Step(3);
    // Seven frames are 0.875 s of game time, just short of the call.
    EXPECT_EQ(calls.size(), 2u);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"now", "real", "game"}));
    EXPECT_FALSE(game.IsActive());
}

TEST_F(TweenTest, ResetForgetsEveryTween) {
    auto* t = MakeTransform();
    auto h = Tween::LocalMoveX(t, 4, 1.0f).OnComplete(Record("complete"));
    engine::Application::Shutdown();
    // The handle outlives the application and has to report a dead tween after Shutdown.
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
    // Brings back the application and the tween module so that frames can run. SetUp also empties
    // calls, so the last check covers the frames after it: 2 s, twice what the old tween needed.
    SetUp();
    Step(8);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
