/*
 * Exercises the two singleton bases and the one-shot timer with real scenes and stepped frames.
 * SetUp loads scene 0, so a later LoadScene(1) shows which objects leave with their scene. Placed
 * managers replace one another as the current instance on waking, while the service is found or
 * created by Ins() on demand. The timer tests tie a task to a host component and count its runs.
 */
#include <string>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "foundation/Singleton.h"
#include "foundation/SingletonComponent.h"
#include "foundation/Timer.h"

using engine::GameObject;

namespace {

class SampleManager : public SingletonComponent<SampleManager> {};

class SampleService : public Singleton<SampleService> {
public:
    void Awake() override { nameAtWake = gameObject()->name; }
    // The "unset" default tells an Awake that never ran from one that saw an empty name.
    std::string nameAtWake = "unset";
};

class Host : public engine::Component {};

class SingletonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::Register(0, "A", [] {});
        engine::SceneManager::Register(1, "B", [] {});
        engine::SceneManager::LoadScene(0);
    }
    // Builds an object the way a scene does: fields set before it wakes.
    static SampleManager* PlaceManager(const std::string& name, bool keep) {
        // The builder fills this through a reference capture, so it must run before Instantiate
        // returns.
        SampleManager* placed = nullptr;
        engine::Instantiate(engine::Prefab{name, [&](GameObject& g) {
                                               placed = g.AddComponent<SampleManager>();
                                               placed->isDontDestroy = keep;
                                           }});
        return placed;
    }
};

TEST_F(SingletonTest, LastToWakeWinsAndBothStayAlive) {
    SampleManager* first = PlaceManager("first", false);
    SampleManager* second = PlaceManager("second", false);
    EXPECT_EQ(SampleManager::instance.get(), second);
    Frames(1);
    EXPECT_NE(GameObject::Find("first"), nullptr);
    EXPECT_TRUE(first->IsAlive());
}

TEST_F(SingletonTest, KeptInstanceSurvivesSceneChangeUntilAnotherWakes) {
    SampleManager* kept = PlaceManager("kept", true);
    SampleManager* local = PlaceManager("local", false);
    EXPECT_EQ(SampleManager::instance.get(), local);
    // This removes local. The instance then reads as absent and does not fall back to kept, which
    // is still alive.
    engine::SceneManager::LoadScene(1);
    EXPECT_FALSE(SampleManager::Exists());  // the scene's copy went with its scene
    EXPECT_TRUE(kept->IsAlive());
    SampleManager* next = PlaceManager("next", false);
    EXPECT_EQ(SampleManager::instance.get(), next);
    EXPECT_TRUE(kept->IsAlive());
}

TEST_F(SingletonTest, SceneLessSingletonIsCreatedOnceAndNamedAfterWaking) {
    SampleService* s = SampleService::Ins();
    // The id is copied now because s dangles after the scene change, and a new object could reuse
    // the old address.
    int firstId = s->GetInstanceID();
    EXPECT_EQ(s->gameObject()->name, "SampleService (Singleton)");
    EXPECT_EQ(s->nameAtWake, "");
    EXPECT_EQ(SampleService::Ins(), s);
    engine::SceneManager::LoadScene(1);
    SampleService* again = SampleService::Ins();
    EXPECT_TRUE(again->IsAlive());
    EXPECT_NE(again->GetInstanceID(), firstId);
    EXPECT_EQ(again->gameObject()->name, "SampleService (Singleton)");
}

TEST_F(SingletonTest, SceneLessSingletonFindsAPlacedOne) {
    auto* placed = GameObject::Create("placed")->AddComponent<SampleService>();
    EXPECT_EQ(SampleService::Ins(), placed);
}

TEST_F(SingletonTest, TimerRunsAtNextRoutineResumptionAfterDelay) {
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    int ran = 0;
    Timer::Schedule(host, 0, [&] { ++ran; });
    EXPECT_EQ(ran, 0);  // never during the call
    EXPECT_EQ(Timer::behaviour.get(), host);
    Frames(1);
    EXPECT_EQ(ran, 1);
    Timer::Schedule(host, 0.5f, [&] { ran += 10; });
    // 20 frames of 0.02 s make 0.4 s, short of the 0.5 s delay; the next 6 bring it to 0.52 s.
    Frames(20, 0.02f);
    EXPECT_EQ(ran, 1);
    Frames(6, 0.02f);
    EXPECT_EQ(ran, 11);
    Frames(30, 0.02f);
    EXPECT_EQ(ran, 11);  // once only
}

TEST_F(SingletonTest, TimerOnDeactivatedOrDestroyedHostNeverRuns) {
    Host* a = GameObject::Create("a")->AddComponent<Host>();
    Host* b = GameObject::Create("b")->AddComponent<Host>();
    int ran = 0;
    Timer::Schedule(a, 0.1f, [&] { ++ran; });
    Timer::Schedule(b, 0.1f, [&] { ++ran; });
    Timer::Schedule(b, 0.1f, Timer::Task{});  // an empty task is skipped
    a->gameObject()->SetActive(false);
    engine::Destroy(b->gameObject());
    // 0.4 s is well past the 0.1 s delay. Waking a again afterwards shows that its task was
    // dropped, not merely paused.
    Frames(20, 0.02f);
    a->gameObject()->SetActive(true);
    Frames(20, 0.02f);
    EXPECT_EQ(ran, 0);
}

}  // namespace
