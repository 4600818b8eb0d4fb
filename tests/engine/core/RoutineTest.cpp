/*
 * Checks when coroutines started on a component resume, and what ends them. The routines of Host
 * leave marks in its log or counter as they pass their waits; the tests start them through
 * StartCoroutine, step frames and read those marks. Host's Update writes to the same log, which
 * shows where in a frame a routine resumes, but also means that tests count one kind of entry or
 * erase "update" before comparing a log that spans many frames.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"

using engine::GameObject;
using engine::Routine;

namespace {

// The routines are member coroutines and reach the Host through this, so none may be resumed once
// the Host is gone.
class Host : public engine::Component {
public:
    std::vector<std::string> log;
    int counter = 0;
    bool flag = false;

    Routine Seconds(float s) {
        log.push_back("begin");
        co_await engine::WaitForSeconds(s);
        log.push_back("scaled");
    }
    Routine Realtime(float s) {
        co_await engine::WaitForSecondsRealtime(s);
        log.push_back("real");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await engine::NextFrame();
            ++counter;
        }
    }
    Routine UntilFlag() {
        co_await engine::WaitUntil([this] { return flag; });
        log.push_back("until");
    }
    Routine WhileFlag() {
        co_await engine::WaitWhile([this] { return flag; });
        log.push_back("while");
    }
    Routine EndOfFrame() {
        co_await engine::WaitForEndOfFrame();
        log.push_back("eof@" + std::to_string(engine::Time::frameCount));
    }
    Routine Fixed() {
        co_await engine::WaitForFixedUpdate();
        log.push_back("fixed");
    }
    Routine Child() {
        log.push_back("child-start");
        co_await engine::WaitForSeconds(0.5f);
        log.push_back("child-end");
    }
    Routine Parent() {
        log.push_back("parent-start");
        co_await Child();
        log.push_back("parent-end");
    }
    Routine Forever() {
        while (true) {
            co_await engine::NextFrame();
            ++counter;
        }
    }
    void Update() override { log.push_back("update"); }
};

class RoutineTest : public EngineTest {
protected:
    Host* MakeHost() { return GameObject::Create("host")->AddComponent<Host>(); }
};

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenResumesAfterScaledSeconds) {
    Host* h = MakeHost();
    h->StartCoroutine(h->Seconds(1.0f));
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
    // 49 frames make 0.98 s and two more 1.02 s, so neither check depends on how the float sum
    // rounds at exactly 1 s.
    Frames(49, 0.02f);
    EXPECT_EQ(std::count(h->log.begin(), h->log.end(), "scaled"), 0);
    Frames(2, 0.02f);
    EXPECT_EQ(std::count(h->log.begin(), h->log.end(), "scaled"), 1);
}

TEST_F(RoutineTest, RoutinesResumeAfterUpdateInTheFrame) {
    Host* h = MakeHost();
    Frames(1);
    h->log.clear();
    // A wait of 0 seconds still suspends: only begin is written during the call, and scaled comes
    // after the Update of the next frame.
    h->StartCoroutine(h->Seconds(0));
    Frames(1);
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin", "update", "scaled"}));
}

TEST_F(RoutineTest, ScaledWaitStallsAtTimeScaleZeroButRealtimeWaitDoesNot) {
    Host* h = MakeHost();
    engine::Time::timeScale = 0;
    h->StartCoroutine(h->Seconds(0.5f));
    h->StartCoroutine(h->Realtime(0.5f));
    // 40 frames make 0.8 s, enough for the realtime wait, while no scaled time passes. With the
    // scale back at 1, another 0.6 s cover the full 0.5 s wait.
    Frames(40, 0.02f);
    EXPECT_EQ(std::count(h->log.begin(), h->log.end(), "real"), 1);
    EXPECT_EQ(std::count(h->log.begin(), h->log.end(), "scaled"), 0);
    engine::Time::timeScale = 1;
    Frames(30, 0.02f);
    EXPECT_EQ(std::count(h->log.begin(), h->log.end(), "scaled"), 1);
}

TEST_F(RoutineTest, RealtimeWaitFollowsTheMonotonicSourceAcrossAPause) {
    Host* h = MakeHost();
    h->StartCoroutine(h->Realtime(10));
    // The pause alone moves the monotonic time by 11 s, past the 10 s wait; the routine then
    // resumes in the next frame.
    engine::Application::SimulatePause(11);
    Frames(1);
    EXPECT_EQ(std::count(h->log.begin(), h->log.end(), "real"), 1);
}

TEST_F(RoutineTest, NextFrameWaitsExactlyOneFramePerAwait) {
    Host* h = MakeHost();
    h->StartCoroutine(h->Frames(3));
    EXPECT_EQ(h->counter, 0);
    Frames(1);
    EXPECT_EQ(h->counter, 1);
    Frames(5);
    EXPECT_EQ(h->counter, 3);
}

TEST_F(RoutineTest, PredicateWaits) {
    Host* h = MakeHost();
    h->StartCoroutine(h->UntilFlag());
    Frames(3);
    EXPECT_TRUE(h->log.empty() || h->log.back() != "until");
    h->flag = true;
    // Started while flag is true, so it has to keep waiting in the very frame that releases
    // UntilFlag.
    h->StartCoroutine(h->WhileFlag());
    Frames(1);
    EXPECT_EQ(std::count(h->log.begin(), h->log.end(), "until"), 1);
    EXPECT_EQ(std::count(h->log.begin(), h->log.end(), "while"), 0);
    h->flag = false;
    Frames(1);
    EXPECT_EQ(std::count(h->log.begin(), h->log.end(), "while"), 1);
}

TEST_F(RoutineTest, EndOfFrameAndFixedStepWaits) {
    Host* h = MakeHost();
    Frames(1, 0.02f);  // exactly one fixed step: the accumulator is empty afterwards
    h->StartCoroutine(h->EndOfFrame());
    h->StartCoroutine(h->Fixed());
    Frames(1, 0.01f);  // no fixed step yet: 0.01 < 0.02
    EXPECT_EQ(std::count(h->log.begin(), h->log.end(), "fixed"), 0);
    EXPECT_EQ(std::count(h->log.begin(), h->log.end(), "eof@2"), 1);
    // 0.01 + 0.01 fills the 0.02 s step.
    Frames(1, 0.01f);
    EXPECT_EQ(std::count(h->log.begin(), h->log.end(), "fixed"), 1);
}

// Child runs up to its own wait inside the StartCoroutine call. 30 frames of 0.02 s make 0.6 s,
// enough for its 0.5 s, and the parent goes on only after child-end.
TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    Host* h = MakeHost();
    h->StartCoroutine(h->Parent());
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent-start", "child-start"}));
    Frames(30, 0.02f);
    std::erase(h->log, "update");
    EXPECT_EQ(h->log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, EndsWithItsHost) {
    // Each case ends the routine another way. Two of them destroy the Host, so its counter is read
    // only through the Ref, while RunningCount is checked in all four.
    struct Case {
        const char* what;
        void (*end)(Host*);
    };
    const Case cases[] = {
        {"deactivated", [](Host* h) { h->gameObject()->SetActive(false); }},
        {"destroyed", [](Host* h) { engine::Destroy(h->gameObject()); }},
        {"component destroyed", [](Host* h) { engine::Destroy(h); }},
        {"stop all", [](Host* h) { h->StopAllCoroutines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host* h = MakeHost();
        engine::Ref<Host> ref(h);
        h->StartCoroutine(h->Forever());
        Frames(2);
        int before = h->counter;
        c.end(h);
        Frames(3);
        if (ref) {
            EXPECT_EQ(ref->counter, before);
        }
        EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
        // Destruction is deferred, so the frame after it clears this host away before the next
        // case.
        if (ref) engine::Destroy(ref->gameObject());
        Frames(1);
    }
}

// A build that hides its object does not stop the routines started in it: the next frame ends them,
// long before their waits are due.
TEST_F(RoutineTest, EndsWhenItsHostIsHiddenWhileBeingBuilt) {
    Host* h = nullptr;
    engine::Coroutine waiting;
    engine::Instantiate(engine::Prefab{"popup", [&](GameObject& root) {
        h = root.AddComponent<Host>();
        waiting = h->StartCoroutine(h->Seconds(10));
        root.SetActive(false);
    }});
    ASSERT_TRUE(waiting.IsRunning());
    Frames(1);
    EXPECT_FALSE(waiting.IsRunning());
    EXPECT_EQ(engine::RoutineScheduler::RunningCount(), 0u);
    // Showing the object again must not revive the routine: 700 frames of 1/60 s make about 11.7
    // s, longer than its 10 s wait, yet begin stays the only entry.
    h->gameObject()->SetActive(true);
    Frames(700);
    std::erase(h->log, "update");
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
    Host* h = MakeHost();
    h->StartCoroutine(h->Forever());
    h->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(h->counter, 3);
}

TEST_F(RoutineTest, StopOneRoutineLeavesTheOthers) {
    Host* h = MakeHost();
    auto a = h->StartCoroutine(h->Forever());
    auto b = h->StartCoroutine(h->Frames(10));
    Frames(1);
    h->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    // Both routines advanced in the first frame, so before is 2. Two more frames reach 4 with the
    // counted one alone; with Forever still running it would be 6.
    int before = h->counter;
    Frames(2);
    EXPECT_EQ(h->counter, before + 2);  // only the counted one still advances
}

TEST_F(RoutineTest, StartOnInactiveObjectDoesNotRun) {
    Host* h = MakeHost();
    h->gameObject()->SetActive(false);
    // The body of Seconds runs only when started, not when called, so a refused start leaves not
    // even begin in the log.
    auto c = h->StartCoroutine(h->Seconds(0));
    EXPECT_FALSE(c.IsRunning());
    EXPECT_TRUE(h->log.empty());
}

}  // namespace

