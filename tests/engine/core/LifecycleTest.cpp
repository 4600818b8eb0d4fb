/*
 * Checks when the engine calls component hooks, when objects are really destroyed, and how scene
 * loads and transforms behave. Small components record their hooks in g_calls, in g_updated or in
 * counters of their own; the tests drive the engine with Frames and compare the record with an
 * exact expected list. Both vectors are globals that outlive a test, so they must be emptied
 * first: SetUp does it for g_calls, and the update-order test does it itself for g_updated.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "support/LogCapture.h"

using engine::GameObject;

namespace {

// One list for all Recorders, so the order of calls across different objects can be compared; the
// tag tells the entries apart.
std::vector<std::string> g_calls;

class Recorder : public engine::Component {
public:
    explicit Recorder(std::string tag = "R") : tag_(std::move(tag)) {}
    void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag_ + ".Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override { g_calls.push_back(tag_ + (paused ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { g_calls.push_back(tag_ + ".Quit"); }
    int updates = 0;

private:
    std::string tag_;
};

// Reads a sibling in Awake: prefab builds must wake only after the whole tree exists.
class NeedsSibling : public engine::Component {
public:
    void Awake() override { sawSibling = GetComponent<Recorder>() != nullptr; }
    bool sawSibling = false;
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
};

// AddComponent on an active object runs Awake and OnEnable before it returns, while Start waits
// for the next frame and comes ahead of its Update. One frame and then two more give 3 updates but
// a single Start.
TEST_F(LifecycleTest, CreationRunsAwakeEnableThenStartBeforeFirstUpdate) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    Frames(1);
    EXPECT_EQ(g_calls.back(), "R.Start");
    EXPECT_EQ(r->updates, 1);
    Frames(2);
    EXPECT_EQ(r->updates, 3);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "R.Start"), 1);
}

// Under an inactive parent nothing is called, not even Awake. Switching off and on again before a
// frame adds an OnDisable and OnEnable pair but no second Awake, and Start still comes once, in
// the next frame.
TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("child", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"R.Awake", "R.OnEnable", "R.OnDisable", "R.OnEnable", "R.Start"}));
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateButObjectStaysActive) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Frames(1);
    r->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(g_calls.back(), "R.OnDisable");
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(r->updates, 2);
}

// Destroy only marks the object; the next frame removes it together with its child. The raw
// pointers must not be used past that point, so the later checks go through the Refs and Find.
TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndRefGoesFalse) {
    auto* go = GameObject::Create("a");
    auto* child = GameObject::Create("child", go->transform());
    child->AddComponent<Recorder>("C");
    engine::Ref<GameObject> ref(go);
    engine::Ref<GameObject> childRef(child);
    Frames(1);
    engine::Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_TRUE(go->IsDestroyRequested());
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(g_calls.back(), "C.OnDestroy");
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledSeconds) {
    auto* go = GameObject::Create("a");
    engine::Ref<GameObject> ref(go);
    engine::Destroy(go, 0.5f);
    Frames(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(ref);
    // 26 frames of 0.02 s make 0.52 s, just past the 0.5 s delay.
    Frames(6, 0.02f);
    EXPECT_FALSE(ref);
}

// NeedsSibling is added before Recorder, so had it woken inside AddComponent it would have found
// nothing. Once the build function has returned, the root's hooks run before the child's.
TEST_F(LifecycleTest, PrefabTreeWakesAfterItIsBuilt) {
    engine::Prefab prefab{"thing", [](GameObject& g) {
                              g.AddComponent<NeedsSibling>();
                              g.AddComponent<Recorder>();
                              GameObject::Create("inner", g.transform())->AddComponent<Recorder>("I");
                          }};
    auto* go = engine::Instantiate(prefab, engine::Vector3{1, 2, 0}, engine::Quaternion::identity());
    EXPECT_TRUE(go->GetComponent<NeedsSibling>()->sawSibling);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"R.Awake", "R.OnEnable", "I.Awake", "I.OnEnable"}));
    EXPECT_EQ(go->transform()->position(), (engine::Vector3{1, 2, 0}));
    EXPECT_NE(go->transform()->Find("inner"), nullptr);
}

TEST_F(LifecycleTest, SceneChangeDestroysSceneObjectsButKeepsDontDestroyOnLoad) {
    engine::SceneManager::Register(0, "First", [] {
        GameObject::Create("scene-object")->AddComponent<Recorder>("S");
        auto* kept = GameObject::Create("kept");
        kept->AddComponent<Recorder>("K");
        engine::DontDestroyOnLoad(kept);
    });
    engine::SceneManager::Register(1, "Second", [] { GameObject::Create("second")->AddComponent<Recorder>("T"); });
    engine::SceneManager::LoadScene(0);
    Frames(1);
    // Drops the entries from loading the first scene, so the next list also proves that K, on the
    // kept object, got neither OnDisable nor OnDestroy.
    g_calls.clear();
    engine::SceneManager::LoadScene(1);  // inside no frame: at once
    EXPECT_EQ(g_calls, (std::vector<std::string>{"S.OnDisable", "S.OnDestroy", "T.Awake", "T.OnEnable"}));
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_EQ(GameObject::Find("scene-object"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
}

class SceneLoader : public engine::Component {
public:
    void Update() override {
        // requested is written after the call, so this relies on LoadScene leaving the component
        // alive until the frame ends. An immediate swap would make that write touch a destroyed
        // object.
        if (!requested) engine::SceneManager::LoadScene(1);
        requested = true;
    }
    bool requested = false;
};

TEST_F(LifecycleTest, LoadSceneDuringFrameTakesEffectAtFrameEnd) {
    engine::SceneManager::Register(0, "First", [] { GameObject::Create("loader")->AddComponent<SceneLoader>(); });
    engine::SceneManager::Register(1, "Second", [] { GameObject::Create("second"); });
    engine::SceneManager::LoadScene(0);
    Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(GameObject::Find("loader"), nullptr);
    EXPECT_NE(GameObject::Find("second"), nullptr);
}

TEST_F(LifecycleTest, AsyncLoadStopsAtNinetyPercentUntilActivationIsAllowed) {
    engine::SceneManager::Register(0, "First", [] {});
    engine::SceneManager::Register(1, "Second", [] { GameObject::Create("second"); });
    engine::SceneManager::LoadScene(0);
    auto op = engine::SceneManager::LoadSceneAsync(1);
    // With activation held back, even ten frames leave progress at 0.9 and scene 0 active; once it
    // is allowed, one frame completes the load.
    op->allowSceneActivation = false;
    Frames(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 0);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_NE(GameObject::Find("second"), nullptr);
}

TEST_F(LifecycleTest, PauseResumeAndQuitReachLiveComponents) {
    GameObject::Create("a")->AddComponent<Recorder>();
    // Removes Awake and OnEnable. No frame is stepped, so Start does not show up in the list
    // below, and the second quit has to add nothing.
    g_calls.clear();
    engine::Application::SimulatePause(30);
    engine::Application::SendQuit();
    engine::Application::SendQuit();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"R.Pause", "R.Resume", "R.Quit"}));
    EXPECT_NEAR(monotonic->Seconds(), 30.0, 1e-9);
}

TEST_F(LifecycleTest, FindByPathAndReparentKeepsWorldPose) {
    auto* canvas = GameObject::Create("Canvas");
    auto* popup = GameObject::Create("Popup", canvas->transform());
    auto* close = GameObject::Create("Close", popup->transform());
    EXPECT_EQ(GameObject::Find("Canvas/Popup/Close"), close);
    EXPECT_EQ(GameObject::Find("Canvas/Nope"), nullptr);

    popup->transform()->SetLocalPosition({10, 0, 0});
    popup->transform()->SetLocalScale({2, 2, 1});
    popup->transform()->SetLocalEulerAngles({0, 0, 90});
    close->transform()->SetLocalPosition({1, 0, 0});
    // Close's local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then moved by
    // (10, 0) to (10, 2).
    engine::Vector3 world = close->transform()->position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4);
    // Passing true keeps the world pose, so with no parent left the local scale has to take over
    // the popup's factor 2, and the rotation its 90 degrees.
    close->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(close->transform()->position().x, 10, 1e-4);
    EXPECT_NEAR(close->transform()->position().y, 2, 1e-4);
    EXPECT_NEAR(close->transform()->localScale().x, 2, 1e-4);
    EXPECT_NEAR(close->transform()->eulerAngles().z, 90, 1e-3);
}

}  // namespace

namespace {

class OnlyLate : public engine::Component {
public:
    void LateUpdate() override { ++late; }
    int late = 0;
};
class Base : public engine::Component {
public:
    void FixedUpdate() override { ++fixed; }
    int fixed = 0;
};
class Derived : public Base {};  // inherits its base's hook

// Each frame of 0.02 s brings exactly one FixedUpdate, hence 5 for 5 frames. Derived declares no
// hook itself, so its count shows that an inherited override is found too.
TEST_F(LifecycleTest, EachHookReachesTheClassesThatHaveIt) {
    auto* go = GameObject::Create("a");
    auto* late = go->AddComponent<OnlyLate>();
    auto* derived = go->AddComponent<Derived>();
    auto* recorder = go->AddComponent<Recorder>();
    Frames(5, 0.02f);
    EXPECT_EQ(late->late, 5);
    EXPECT_EQ(derived->fixed, 5);
    EXPECT_EQ(recorder->updates, 5);
    derived->SetEnabled(false);
    Frames(2, 0.02f);
    EXPECT_EQ(derived->fixed, 5);
}

}  // namespace

namespace {

std::vector<std::string> g_updated;

class Ticker : public engine::Component {
public:
    explicit Ticker(std::string name) : name_(std::move(name)) {}
    void Update() override {
        g_updated.push_back(name_);
        if (onUpdate) onUpdate();
    }
    // The quote mark keeps the clone's entries apart from the original's. Its onUpdate stays
    // empty, as only the name is passed on.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Ticker>(name_ + "'"); }
    std::function<void()> onUpdate;

private:
    std::string name_;
};
class OtherTicker : public engine::Component {
public:
    void Update() override { g_updated.push_back("other"); }
};
class Thrower : public engine::Component {
public:
    void Update() override {
        g_updated.push_back("thrower");
        throw std::runtime_error("boom");
    }
};

// Runs of one class, a clone and a failing Update mixed in one object's and another's components.
TEST_F(LifecycleTest, UpdatesRunInTheOrderComponentsWentLiveWhateverTheirClass) {
    g_updated.clear();
    auto* a = GameObject::Create("a");
    auto* first = a->AddComponent<Ticker>("a1");
    auto* second = a->AddComponent<Ticker>("a2");
    a->AddComponent<OtherTicker>();
    a->AddComponent<Thrower>();
    a->AddComponent<Ticker>("a3");
    auto* c = GameObject::Create("c");
    c->AddComponent<Ticker>("c1");
    engine::Instantiate(*c);
    LogCapture log;
    Frames(1);
    // The entries after the thrower show that its exception is logged and does not end the pass.
    // OtherTicker sits between Tickers, so updating class by class would give another order.
    EXPECT_EQ(g_updated, (std::vector<std::string>{"a1", "a2", "other", "thrower", "a3", "c1", "c1'"}));
    EXPECT_EQ(log.Count("Update error in 'a': boom"), 1);

    g_updated.clear();
    first->onUpdate = [second, c] {  // both take effect in this very pass
        second->SetEnabled(false);
        engine::Destroy(c);
    };
    Frames(1);
    // a1 runs first, so a2 and c1 are dropped before their turn. The clone lives on a separate
    // object and still runs, and so does the thrower, which its earlier exception did not disable.
    EXPECT_EQ(g_updated, (std::vector<std::string>{"a1", "other", "thrower", "a3", "c1'"}));
}

}  // namespace
