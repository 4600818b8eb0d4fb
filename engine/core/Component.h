#pragma once

#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Collision2D;
class Routine;
struct RoutineState;
namespace detail {
struct HookRuns;
}

// Handle to a running routine, for StopCoroutine.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    explicit operator bool() const { return state_ != nullptr; }

private:
    std::shared_ptr<RoutineState> state_;
};

// Base of every behaviour. The engine calls the virtual hooks in its frame order.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Copy for Instantiate(original); components that return nullptr are not cloned.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Lifecycle;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool destroyRequested_ = false;
    // Index in each of the frame's lists (all live, Update, LateUpdate, FixedUpdate), -1 when absent.
    int slots_[4] = {-1, -1, -1, -1};
    // Which per-frame hooks the concrete class overrides; unknown classes get all of them.
    unsigned char hooks_ = 0b1110;
    // The concrete class's hooks as runs over the frame lists, so a pass need not read the object to
    // dispatch; null (classes made by Clone) calls through the object.
    const detail::HookRuns* hookRuns_ = nullptr;
};

namespace detail {
enum : unsigned char { HOOK_UPDATE = 1 << 1, HOOK_LATE_UPDATE = 1 << 2, HOOK_FIXED_UPDATE = 1 << 3 };

// A hook counts as overridden unless &T::Hook still names Component's own (or is not accessible).
#define PLANKORA_HOOK_DECLARED(T, Hook) \
    []() constexpr { \
        if constexpr (requires { &T::Hook; }) \
            return !std::is_same_v<decltype(&T::Hook), void (Component::*)()>; \
        else \
            return true; \
    }()

template <class T>
constexpr unsigned char HookMask() {
    return (PLANKORA_HOOK_DECLARED(T, Update) ? HOOK_UPDATE : 0) |
           (PLANKORA_HOOK_DECLARED(T, LateUpdate) ? HOOK_LATE_UPDATE : 0) |
           (PLANKORA_HOOK_DECLARED(T, FixedUpdate) ? HOOK_FIXED_UPDATE : 0);
}
#undef PLANKORA_HOOK_DECLARED

enum class Hook : unsigned char { Update, LateUpdate, FixedUpdate };

// An entry of a frame list: a live component, the function that runs the hook for its class, and
// whether the pass calls it (started, enabled, its object not being destroyed).
struct HookEntry;
using HookList = std::vector<HookEntry>;
// Runs the hook of list[at] and of the entries after it that share the function (the same class), so
// a run of one class costs no call per component; stops at `end` and returns where it stopped.
using HookRun = size_t (*)(const HookList& list, size_t at, size_t end);
struct HookEntry {
    Component* component = nullptr;
    HookRun run = nullptr;
    bool callable = false;
};
struct HookRuns {
    HookRun update;
    HookRun lateUpdate;
    HookRun fixedUpdate;
};

void ReportHookError(Hook hook, const Component* c, const std::exception& e);

// T's own override by a qualified call; T = Component, or an override T keeps private, goes through the object.
template <class T, Hook H>
void CallHook(Component* c) {
    if constexpr (H == Hook::Update) {
        if constexpr (!std::is_same_v<T, Component> && requires(T& t) { t.T::Update(); })
            static_cast<T*>(c)->T::Update();
        else
            c->Update();
    } else if constexpr (H == Hook::LateUpdate) {
        if constexpr (!std::is_same_v<T, Component> && requires(T& t) { t.T::LateUpdate(); })
            static_cast<T*>(c)->T::LateUpdate();
        else
            c->LateUpdate();
    } else {
        if constexpr (!std::is_same_v<T, Component> && requires(T& t) { t.T::FixedUpdate(); })
            static_cast<T*>(c)->T::FixedUpdate();
        else
            c->FixedUpdate();
    }
}

// The list is read by index on every step: a hook may add components, which moves the list.
template <class T, Hook H>
size_t RunHook(const HookList& list, size_t at, size_t end) {
    do {
        if (list[at].callable) {
            Component* c = list[at].component;
            try {
                CallHook<T, H>(c);
            } catch (const std::exception& e) {
                ReportHookError(H, c, e);
            }
        }
        ++at;
    } while (at < end && list[at].run == &RunHook<T, H>);
    return at;
}

// For components made as exactly T (AddComponent<T>); Component's own calls through the object.
template <class T>
const HookRuns* HookRunsOf() {
    static constexpr HookRuns runs{&RunHook<T, Hook::Update>, &RunHook<T, Hook::LateUpdate>,
                                   &RunHook<T, Hook::FixedUpdate>};
    return &runs;
}
}  // namespace detail

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
}  // namespace engine
