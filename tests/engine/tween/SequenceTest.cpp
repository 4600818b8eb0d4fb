/*
 * Checks how sequences lay tweens, intervals, callbacks and other sequences on one timeline and
 * play it through loops, delays, Complete and Kill. Each test builds a sequence, advances it in
 * quarter-second frames with Step, and compares positions and the names that Record collected in
 * calls. The sequence alone drives its parts: a part reads its start value when its turn comes,
 * and its own handle no longer controls it.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::TweenHandle;
using engine::Vector3;

namespace {

class SequenceTest : public TweenTest {
protected:
    // The default ease is not linear, so it is replaced here to make positions plain fractions of
    // the way.
    TweenHandle LinearX(engine::Transform* t, float x, float duration) {
        return Tween::LocalMoveX(t, x, duration).SetEase(Ease::Linear);
    }
    // Owns most of the sequences, which keeps the sequence's owner apart from the transforms that
    // its parts move.
    engine::GameObject* owner = nullptr;
    void SetUp() override {
        TweenTest::SetUp();
        owner = engine::GameObject::Create("owner");
    }
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalPlaceTheirParts) {
    auto* a = MakeTransform("a");
    auto* b = MakeTransform("b");
    auto* c = MakeTransform("c");
    Tween::NewSequence(owner)
        .Append(LinearX(a, 1, 1.0f))                                    // 0 .. 1
        .Join(LinearX(b, 1, 0.5f))                                      // 0 .. 0.5
        .Append(LinearX(a, 3, 1.0f))                                    // 1 .. 2, starts where a is then
        .Insert(0.5f, Tween::LocalMoveY(c, 1, 1.0f).SetEase(Ease::Linear))  // 0.5 .. 1.5
        .AppendInterval(0.5f)
        .AppendCallback(Record("callback"))  // 2.5
        .OnComplete(Record("complete"));
    struct Expect { float ax, bx, cy; };
    // One row per quarter second. In row 5, at 1.25 s, a is a quarter of the way from 1 to 3, so
    // 1.5, and c is 0.75 s into its one-second move. The insert ends at 1.5 s, so it does not
    // lengthen the timeline.
    const std::vector<Expect> frames = {{0.25f, 0.5f, 0},  {0.5f, 1, 0},  {0.75f, 1, 0.25f}, {1, 1, 0.5f},
                                        {1.5f, 1, 0.75f}, {2, 1, 1},      {2.5f, 1, 1},      {3, 1, 1}};
    for (size_t i = 0; i < frames.size(); ++i) {
        Step();
        EXPECT_FLOAT_EQ(a->localPosition().x, frames[i].ax) << "frame " << i + 1;
        EXPECT_FLOAT_EQ(b->localPosition().x, frames[i].bx) << "frame " << i + 1;
        EXPECT_FLOAT_EQ(c->localPosition().y, frames[i].cy) << "frame " << i + 1;
    }
    Step();
    EXPECT_TRUE(calls.empty());  // the interval still runs
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"callback", "complete"}));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(SequenceTest, ChainedStepsStartFromWhereThePreviousOneEnded) {
    auto* t = MakeTransform();
    t->SetLocalScale(Vector3::zero());
    Tween::NewSequence(t)
        .Append(Tween::Scale(t, 1.05f, 0.25f).SetEase(Ease::Linear))
        .Append(Tween::Scale(t, 0.95f, 0.25f).SetEase(Ease::Linear))
        .Append(Tween::Scale(t, 1.0f, 0.25f).SetEase(Ease::Linear));
    // Two frames per step. The third value is half way from 1.05 to 0.95; had that tween read its
    // start while the sequence was being built, it would have run from 0 and shown 0.475.
    const std::vector<float> expected = {0.525f, 1.05f, 1.0f, 0.95f, 0.975f, 1.0f};
    for (float x : expected) {
        Step(1, 0.125f);
        EXPECT_FLOAT_EQ(t->localScale().x, x);
    }
    EXPECT_EQ(t->localScale(), Vector3::one());
}

TEST_F(SequenceTest, CallbacksAndCompletionsFireInTimelineOrder) {
    auto* t = MakeTransform();
    auto inner = Tween::NewSequence(t);
    inner.AppendCallback(Record("inner-callback")).Append(LinearX(t, 2, 0.25f).OnComplete(Record("inner-tween")));
    Tween::NewSequence(owner)
        .AppendCallback(Record("first"))
        .AppendCallback(Record("second"))
        .Append(LinearX(t, 1, 0.5f).OnStart(Record("tween-start")).OnComplete(Record("tween-complete")))
        .AppendCallback(Record("after-tween"))
        .Append(inner)
        .OnStart(Record("sequence-start"))
        .OnComplete(Record("sequence-complete"));
    // The timeline lasts 0.75 s, so the fourth frame runs past the end and would show a callback
    // that fired twice.
    Step(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"sequence-start", "first", "second", "tween-start", "tween-complete",
                                               "after-tween", "inner-callback", "inner-tween", "sequence-complete"}));
    EXPECT_EQ(t->localPosition().x, 2);
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimeline) {
    auto* t = MakeTransform();
    Tween::NewSequence(owner)
        .Append(LinearX(t, 2, 0.5f))
        .AppendCallback(Record("callback"))
        .SetLoops(2)
        .OnComplete(Record("complete"));
    std::vector<float> xs;
    for (int i = 0; i < 5; ++i) {
        Step();
        xs.push_back(t->localPosition().x);
    }
    // The frame at 0.5 s falls on the border of the cycles and shows the new cycle's 0, not the
    // old one's 2; the callback at that border still fires.
    EXPECT_EQ(xs, (std::vector<float>{1, 0, 1, 2, 2}));  // back to the start as the second cycle begins
    EXPECT_EQ(calls, (std::vector<std::string>{"callback", "callback", "complete"}));
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    auto* t = MakeTransform();
    Tween::NewSequence(owner)
        .Append(LinearX(t, 2, 0.5f))
        .Append(LinearX(t, 4, 0.5f))
        .AppendCallback(Record("end"))
        .SetLoops(3, LoopType::Yoyo);
    std::vector<float> xs;
    for (int i = 0; i < 13; ++i) {
        Step();
        xs.push_back(t->localPosition().x);
    }
    // Going back, the parts run in reverse and keep the start values from the first pass: at 1.5 s
    // x is 2 again, where the second move had begun.
    EXPECT_EQ(xs, (std::vector<float>{1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 4}));
    EXPECT_EQ(calls, (std::vector<std::string>{"end", "end"}));  // only when passed going forward
}

TEST_F(SequenceTest, CompleteRunsTheRestInOrderAndKillStopsEverything) {
    auto* a = MakeTransform("a");
    auto* b = MakeTransform("b");
    Sequence completed = Tween::NewSequence(owner);
    completed.Append(LinearX(a, 1, 1.0f))
        .AppendCallback(Record("middle"))
        .Append(LinearX(a, 5, 1.0f))
        .OnComplete(Record("complete"));
    Sequence killed = Tween::NewSequence(b);
    killed.Append(LinearX(b, 1, 1.0f)).AppendCallback(Record("killed-callback"));
    Step();
    // Plays the remaining 1.75 s inside the call, without a frame: a ends at 5, and the callback
    // in between fires before the completion.
    completed.Complete();
    EXPECT_EQ(a->localPosition().x, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"middle", "complete"}));
    // The count is 1 although b is both the sequence's owner and the target of the tween inside
    // it: a nested tween is not counted apart.
    EXPECT_EQ(Tween::Kill(b), 1);
    Step(8);
    EXPECT_EQ(b->localPosition().x, 0.25f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SequenceTest, NestedTweensAreDrivenOnlyByTheirSequence) {
    auto* t = MakeTransform();
    TweenHandle inner = LinearX(t, 1, 0.5f);
    Sequence seq = Tween::NewSequence(owner);
    seq.AppendInterval(0.25f).Append(inner);
    // Neither call has an effect once the tween belongs to a sequence; x still arrives at 1 after
    // 0.25 s + 0.5 s, which is three frames.
    inner.Kill();
    inner.Pause();
    EXPECT_EQ(Tween::ActiveCount(), 1);  // the sequence, not its part
    Step(3);
    EXPECT_EQ(t->localPosition().x, 1);
    EXPECT_FALSE(seq.IsActive());

    // Once a sequence plays it takes no more parts; the late tween runs on its own.
    Sequence late = Tween::NewSequence(owner);
    late.AppendInterval(1);
    Step();
    late.Append(LinearX(t, 3, 0.25f));
    Step();
    // As a part of the sequence the tween would wait for the interval to end at 1 s, and x would
    // still be 1 here.
    EXPECT_EQ(t->localPosition().x, 3);
    EXPECT_TRUE(late.IsActive());
}

TEST_F(SequenceTest, EmptyDelayedAndEndlessSequences) {
    auto* t = MakeTransform();
    Tween::NewSequence(owner).OnComplete(Record("empty"));
    Sequence delayed = Tween::NewSequence(owner);
    // 0.5 s of delay and 0.25 s of movement make three frames in all.
    delayed.SetDelay(0.5f).Append(LinearX(t, 1, 0.25f)).OnComplete(Record("delayed"));
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"empty"}));
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"empty", "delayed"}));

    auto* spinner = MakeTransform("spinner");
    Sequence endless = Tween::NewSequence(owner);
    endless.Append(LinearX(spinner, 2, 0.5f)).SetLoops(-1, LoopType::Yoyo);
    Step(23);  // 5.75 s: a quarter into a backward cycle
    EXPECT_TRUE(endless.IsActive());
    // 5.75 s is 11.5 cycles of 0.5 s. The twelfth cycle runs backward and is half done, so x is
    // midway between 2 and 0.
    EXPECT_EQ(spinner->localPosition().x, 1);
    endless.Complete();  // runs out the current (backward) cycle
    EXPECT_EQ(spinner->localPosition().x, 0);
    EXPECT_FALSE(endless.IsActive());
}

}  // namespace
