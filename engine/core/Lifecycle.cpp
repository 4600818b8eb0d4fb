/*
 * Takes components from attachment to destruction and runs their hooks. WakeComponent calls Awake
 * once, GoLive enters the component in the frame lists and calls OnEnable, RunStarts calls Start
 * and makes it callable, and GoDead takes it out again. The shared state is the single
 * LifecycleState behind S(); a component's slots_ hold its positions in the lists, so both must
 * change together. Destroy requests only queue up until ProcessDestroys. CompactBehaviours
 * renumbers the lists and must not run during a pass.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

namespace engine {
namespace {

// A destroy request waiting for its time. One of object and component is set and selects the
// RequestDestroy overload; target tells whether it still exists by then.
struct DelayedDestroy {
    Ref<Object> target;
    GameObject* object = nullptr;
    Component* component = nullptr;
    double due = 0;
};

using detail::HookEntry;

// Components in the order they went live: list 0 holds every live one, lists 1-3 those with an
// Update, LateUpdate or FixedUpdate of their own. An entry's flag mirrors the component, so the
// passes need not visit every object.
struct FrameList {
    std::vector<HookEntry> entries;
    bool haveHoles = false;
};
// The list number is also the bit number in Component::hooks_: list 2 goes with 1 << 2,
// HOOK_LATE_UPDATE.
constexpr int LIST_LIVE = 0, LIST_UPDATE = 1, LIST_LATE = 2, LIST_FIXED = 3, LIST_COUNT = 4;

struct LifecycleState {
    std::unique_ptr<Scene> active = std::make_unique<Scene>(-1, "Untitled");
    std::unique_ptr<Scene> keepAlive = std::make_unique<Scene>(-2, "DontDestroyOnLoad");
    FrameList lists[LIST_COUNT];
    std::vector<Ref<Component>> pendingStart;
    std::vector<std::vector<GameObject*>> construction;  // a stack of builds in progress
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    std::vector<DelayedDestroy> delayed;
    bool needsSweep = false;
};

LifecycleState& S() {
    static LifecycleState s;
    return s;
}

void ForTree(GameObject* go, const std::function<void(GameObject*)>& f) {
    f(go);
    // A copy, so f may relink transforms during the walk.
    auto children = go->transform()->children();
    for (Transform* c : children) ForTree(c->gameObject(), f);
}

// Logs a std::exception so that one failing hook does not keep the other components from running;
// other thrown types pass through.
template <class F>
void Guarded(const char* hook, Component* c, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string(hook) + " error in '" + c->gameObject()->name + "': " + e.what());
    }
}

detail::HookRun RunFor(const detail::HookRuns* runs, int list) {
    // Clones carry no table and use Component's, which calls the virtual hook.
    if (!runs) runs = detail::HookRunsOf<Component>();
    switch (list) {
        case LIST_UPDATE: return runs->update;
        case LIST_LATE: return runs->lateUpdate;
        case LIST_FIXED: return runs->fixedUpdate;
        default: return nullptr;
    }
}

// Callers pass started && enabled && !object destroy requested, which they may read.
void Mirror(const int (&slots)[LIST_COUNT], bool callable) {
    // With slots {5, 2, -1, -1}, entry 5 of the live list and entry 2 of the Update list change.
    for (int l = 0; l < LIST_COUNT; ++l)
        if (slots[l] >= 0) S().lists[l].entries[static_cast<size_t>(slots[l])].callable = callable;
}

}  // namespace

void detail::ReportHookError(Hook hook, const Component* c, const std::exception& e) {
    const char* name = hook == Hook::Update ? "Update" : hook == Hook::LateUpdate ? "LateUpdate" : "FixedUpdate";
    Log::Error(std::string(name) + " error in '" + c->gameObject()->name + "': " + e.what());
}

Scene& Lifecycle::ActiveScene() { return *S().active; }
Scene& Lifecycle::KeepAliveScene() { return *S().keepAlive; }
Scene& Lifecycle::CreationScene() { return *S().active; }

// The active scene comes first, so searches prefer its objects to the kept ones.
std::vector<Scene*> Lifecycle::LoadedScenes() { return {S().active.get(), S().keepAlive.get()}; }

void Lifecycle::SetActiveScene(std::unique_ptr<Scene> scene) { S().active = std::move(scene); }

void Lifecycle::OnCreated(GameObject* go) {
    // Goes to the innermost build, in creation order, so a parent wakes before children created
    // under it.
    if (!S().construction.empty()) S().construction.back().push_back(go);
}

void Lifecycle::BeginConstruction() { S().construction.emplace_back(); }

bool Lifecycle::Constructing() { return !S().construction.empty(); }

void Lifecycle::EndConstruction() {
    // Popped before anything wakes, so objects that an Awake creates do not join this finished
    // build.
    auto built = std::move(S().construction.back());
    S().construction.pop_back();
    std::vector<Ref<GameObject>> refs(built.begin(), built.end());
    // Cleared for the whole tree before the first Awake, so that an Awake which switches another
    // object of the tree on or off gets the normal hooks.
    for (GameObject* go : built) go->pendingWake_ = false;
    // Held as Ref and checked again each time, since an earlier Awake may have destroyed or
    // deactivated a later object.
    for (auto& go : refs)
        if (go && go->activeInHierarchy()) Wake(go);
}

void Lifecycle::Wake(GameObject* go) {
    // Components added by an Awake wake themselves on attach, so iterate by index.
    for (size_t i = 0; i < go->components_.size() && go->IsAlive() && go->activeInHierarchy(); ++i)
        WakeComponent(go->components_[i].get());
}

void Lifecycle::WakeComponent(Component* c) {
    if (c->destroyRequested_ || !c->IsAlive()) return;
    if (!c->awoken_) {
        // Set before the call, so an Awake that turns its component off and on again does not run
        // twice.
        c->awoken_ = true;
        Guarded("Awake", c, [&] { c->Awake(); });
    }
    // Also reached by components awoken earlier, which is how enabling again gives OnEnable
    // without a second Awake.
    GoLive(c);
}

void Lifecycle::GoLive(Component* c) {
    GameObject* go = c->gameObject_;
    if (c->live_ || !c->enabled_ || !c->awoken_ || c->destroyRequested_ || !go->activeInHierarchy()) return;
    c->live_ = true;
    // False the first time, until RunStarts has set started_; a component that is enabled again
    // later is callable at once.
    bool callable = c->started_ && c->enabled_ && !go->destroyRequested_;
    for (int l = 0; l < LIST_COUNT; ++l) {
        if (l != LIST_LIVE && !(c->hooks_ & (1u << l))) continue;
        auto& entries = S().lists[l].entries;
        c->slots_[l] = static_cast<int>(entries.size());
        entries.push_back({c, RunFor(c->hookRuns_, l), callable});
    }
    // Going live twice before Start queues it twice; RunStarts skips the second entry because
    // started_ is set by then.
    if (!c->started_) S().pendingStart.emplace_back(c);
    // Last, because OnEnable may disable the component, and GoDead then needs live_ and the slots
    // in place.
    Guarded("OnEnable", c, [&] { c->OnEnable(); });
}

void Lifecycle::GoDead(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    for (int l = 0; l < LIST_COUNT; ++l) {
        if (c->slots_[l] < 0) continue;
        // Blanked, not erased: a pass may be walking the list, and erasing would shift the slots
        // of later components. The null run makes RunHooks step over it.
        S().lists[l].entries[static_cast<size_t>(c->slots_[l])] = HookEntry{};
        S().lists[l].haveHoles = true;
        c->slots_[l] = -1;
    }
    Guarded("OnDisable", c, [&] { c->OnDisable(); });
}

void Lifecycle::OnAttached(Component* c) {
    GameObject* go = c->gameObject_;
    // The wake comes later, from EndConstruction or from RefreshActive once the object becomes
    // active.
    if (go->pendingWake_ || !go->activeInHierarchy()) return;
    WakeComponent(c);
}

void Lifecycle::SetComponentEnabled(Component* c, bool value) {
    if (c->enabled_ == value) return;
    c->enabled_ = value;
    Mirror(c->slots_, c->started_ && c->enabled_ && !c->gameObject_->destroyRequested_);
    if (c->gameObject_->pendingWake_ || !c->gameObject_->activeInHierarchy()) return;
    if (value)
        WakeComponent(c);
    else
        GoDead(c);
}

void Lifecycle::SetObjectActive(GameObject* go, bool value) {
    if (go->activeSelf_ == value) return;
    go->activeSelf_ = value;
    RefreshActive(go);
}

void Lifecycle::RefreshActive(GameObject* go) {
    Transform* parent = go->transform_->parent();
    bool now = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
    // Descendants depend only on this result and their own flags, so if it has not changed,
    // neither have they.
    if (now == go->activeInHierarchy_) return;
    // Stored before the hooks and the children, as both read it.
    go->activeInHierarchy_ = now;
    if (!now) Object::NoteGone();
    if (!go->pendingWake_) {
        if (now) {
            Wake(go);
        } else {
            for (size_t i = 0; i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                GoDead(c);
                // Deactivating the object also ends its coroutines, whereas disabling just the
                // component leaves them running.
                RoutineScheduler::StopHost(c);
            }
        }
    }
    auto children = go->transform_->children();
    for (Transform* child : children) RefreshActive(child->gameObject());
}

void Lifecycle::MoveTreeToScene(GameObject* go, Scene* scene) {
    Scene* from = go->scene_;
    if (from == scene) return;
    // Only a root is listed in roots_; a child is reached through its parent.
    if (!go->transform_->parent()) {
        auto& roots = from->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), go->transform_), roots.end());
        scene->roots_.push_back(go->transform_);
    }
    ForTree(go, [&](GameObject* g) {
        auto& objs = g->scene_->objects_;
        auto it = std::find_if(objs.begin(), objs.end(), [&](auto& p) { return p.get() == g; });
        if (it != objs.end()) {
            // Ownership moves first, so the erase removes an empty pointer and not the object.
            scene->objects_.push_back(std::move(*it));
            objs.erase(it);
        }
        g->scene_ = scene;
    });
}

void Lifecycle::RequestDestroy(GameObject* go, float delay) {
    if (!go->IsAlive() || go->destroyRequested_) return;
    // Until it is due the target stays fully active. At time 10 a delay of 2.5 gives 12.5, and the
    // first ProcessDestroys at or after that time handles it.
    if (delay > 0) {
        S().delayed.push_back({Ref<Object>(go), go, nullptr, Time::time + delay});
        return;
    }
    // The whole tree is flagged now, so its per-frame hooks stop and searches skip it, while
    // OnDisable and OnDestroy wait. Queuing the root is enough, since DestroyImmediate walks the
    // tree.
    ForTree(go, [](GameObject* g) {
        g->destroyRequested_ = true;
        for (auto& c : g->components_) Mirror(c->slots_, false);
    });
    S().destroyObjects.emplace_back(go);
}

void Lifecycle::RequestDestroy(Component* c, float delay) {
    if (!c->IsAlive() || c->destroyRequested_) return;
    // The object keeps a raw pointer to its transform, which would dangle if the component were
    // removed.
    if (dynamic_cast<Transform*>(c)) {
        Log::Warning("Can't destroy a Transform; destroy its object instead: " + c->gameObject()->name);
        return;
    }
    if (delay > 0) {
        S().delayed.push_back({Ref<Object>(c), nullptr, c, Time::time + delay});
        return;
    }
    c->destroyRequested_ = true;
    S().destroyComponents.emplace_back(c);
}

void Lifecycle::DestroyImmediate(GameObject* go) {
    if (!go->IsAlive()) return;
    // Works in stages over the whole tree: all OnDisable calls come before the first OnDestroy,
    // and nothing is marked dead until the last OnDestroy, so hooks can still reach the rest of
    // the tree.
    std::vector<GameObject*> tree;
    ForTree(go, [&](GameObject* g) { tree.push_back(g); });
    for (GameObject* g : tree) {
        g->destroyRequested_ = true;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            GoDead(g->components_[i].get());
            RoutineScheduler::StopHost(g->components_[i].get());
        }
    }
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awoken_) Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
            // Stopped again in case OnDestroy or another hook started a coroutine.
            RoutineScheduler::StopHost(c);
        }
    go->transform_->DetachFromParent();
    for (GameObject* g : tree) {
        for (auto& c : g->components_) c->MarkDead();
        g->MarkDead();
    }
    // The memory stays until a sweep, so loops that still hold these pointers can finish.
    S().needsSweep = true;
}

void Lifecycle::Sweep() {
    if (!S().needsSweep) return;
    S().needsSweep = false;
    for (Scene* scene : {S().active.get(), S().keepAlive.get()})
        std::erase_if(scene->objects_, [](const std::unique_ptr<GameObject>& p) { return !p->IsAlive(); });
}

void Lifecycle::ProcessDestroys() {
    auto& s = S();
    if (!s.delayed.empty()) {
        // Moved out because the loop puts entries that are not yet due back into s.delayed.
        auto delayed = std::move(s.delayed);
        s.delayed.clear();
        for (auto& d : delayed) {
            if (!d.target) continue;
            if (Time::time < d.due) {
                s.delayed.push_back(d);
            } else if (d.object) {
                // Joins destroyObjects, which is emptied below, so it is destroyed in this same
                // call.
                RequestDestroy(d.object, 0);
            } else {
                RequestDestroy(d.component, 0);
            }
        }
    }
    // A component that an OnDestroy in this loop asks to destroy waits for the next call; an
    // object is still taken below.
    auto components = std::move(s.destroyComponents);
    s.destroyComponents.clear();
    for (auto& c : components) {
        if (!c) continue;
        Component* raw = c.get();
        GoDead(raw);
        RoutineScheduler::StopHost(raw);
        if (raw->awoken_) Guarded("OnDestroy", raw, [&] { raw->OnDestroy(); });
        RoutineScheduler::StopHost(raw);
        auto& list = raw->gameObject_->components_;
        // Frees the component at once. GoDead has blanked its list entries, and destroyRequested_
        // keeps GoLive from adding new ones.
        std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == raw; });
    }
    auto objects = std::move(s.destroyObjects);
    s.destroyObjects.clear();
    for (auto& go : objects)
        if (go) DestroyImmediate(go.get());
    Sweep();
}

void Lifecycle::UnloadScene(Scene& scene) {
    // A copy, since the hooks run by DestroyImmediate may change the scene's roots.
    auto roots = scene.roots_;
    for (Transform* t : roots) DestroyImmediate(t->gameObject());
    // Sweep covers just the active and keep-alive scenes, and this one may be neither.
    std::erase_if(scene.objects_, [](const std::unique_ptr<GameObject>& p) { return !p->IsAlive(); });
    Sweep();
}

void Lifecycle::RunStarts() {
    // A Start can bring more components live, and they start in the same call. The limit of 8
    // passes stops an endless chain; what is left stays queued for the next call.
    for (int pass = 0; pass < 8 && !S().pendingStart.empty(); ++pass) {
        auto pending = std::move(S().pendingStart);
        S().pendingStart.clear();
        for (auto& ref : pending) {
            Component* c = ref.get();
            // One that is no longer live is dropped here; GoLive queues it again because started_
            // is still false.
            if (!c || c->started_ || !c->live_) continue;
            c->started_ = true;
            // Done before Start, so a Start that throws a std::exception still leaves the
            // component receiving its frame hooks.
            Mirror(c->slots_, c->enabled_ && !c->gameObject_->destroyRequested_);
            Guarded("Start", c, [&] { c->Start(); });
        }
    }
}

namespace {
void RunHooks(int which) {
    auto& list = S().lists[which].entries;
    size_t count = list.size();  // components going live meanwhile wait for the next pass
    for (size_t i = 0; i < count;) {
        detail::HookRun run = list[i].run;
        // A run handles neighbours of one class and returns the next index. For A, A, B, hole, A
        // the calls begin at 0, 2 and 4, and the hole is stepped over.
        i = run ? run(list, i, count) : i + 1;
    }
}
}  // namespace

void Lifecycle::RunFixedUpdate() { RunHooks(LIST_FIXED); }

void Lifecycle::RunUpdate() { RunHooks(LIST_UPDATE); }

void Lifecycle::RunLateUpdate() { RunHooks(LIST_LATE); }

void Lifecycle::CompactBehaviours() {
    for (int l = 0; l < LIST_COUNT; ++l) {
        FrameList& list = S().lists[l];
        if (!list.haveHoles) continue;
        // Keeps the order: A, hole, B becomes A, B, and B's slot changes from 2 to 1.
        std::erase_if(list.entries, [](const HookEntry& b) { return b.component == nullptr; });
        for (size_t i = 0; i < list.entries.size(); ++i) list.entries[i].component->slots_[l] = static_cast<int>(i);
        list.haveHoles = false;
    }
}

void Lifecycle::Broadcast(const std::function<void(Component&)>& call) {
    // Works from a copy, as call may change the live list; the Ref and live_ are tested just
    // before each call because an earlier one may have destroyed or disabled the component.
    auto list = S().lists[LIST_LIVE].entries;
    std::vector<Ref<Component>> refs;
    refs.reserve(list.size());
    for (const HookEntry& b : list)
        if (b.component) refs.emplace_back(b.component);
    for (auto& r : refs)
        if (r && r->live_) call(*r);
}

void Lifecycle::Reset() {
    auto& s = S();
    // Unloading comes first because its OnDisable and OnDestroy hooks still use the lists and
    // queues; clearing afterwards also drops whatever those hooks queued.
    UnloadScene(*s.keepAlive);
    UnloadScene(*s.active);
    s.active = std::make_unique<Scene>(-1, "Untitled");
    s.keepAlive = std::make_unique<Scene>(-2, "DontDestroyOnLoad");
    for (FrameList& list : s.lists) {
        list.entries.clear();
        list.haveHoles = false;
    }
    s.pendingStart.clear();
    s.construction.clear();
    s.destroyObjects.clear();
    s.destroyComponents.clear();
    s.delayed.clear();
    RoutineScheduler::Reset();
}

}  // namespace engine
