#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
namespace detail {
struct HookRuns;
template <class T>
constexpr unsigned char HookMask();
template <class T>
const HookRuns* HookRunsOf();
}

class GameObject : public Object {
public:
    // Creates an object in the scene being built or the active scene, under parent if given.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Finds an active object by name or by a path of names from a root ("Canvas/Popup/Close").
    static GameObject* Find(const std::string& nameOrPath);

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool IsDestroyRequested() const { return destroyRequested_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        SetHooks(raw, detail::HookMask<T>(), detail::HookRunsOf<T>());
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDead(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDead(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject& g) {
            found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const GameObject& g) {
            for (T* t : g.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->Parent())
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Attaches a component made by Component::Clone.
    void AddClone(std::unique_ptr<Component> component, bool enabled);

private:
    friend class Transform;
    friend class Scene;
    friend class Lifecycle;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> component);
    static void SetHooks(Component* c, unsigned char hooks, const detail::HookRuns* runs);
    static bool IsComponentDead(const Component* c);
    const GameObject* Parent() const;
    // Depth-first over this object and its descendants; visit returns false to stop.
    bool VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool pendingWake_ = false;  // created inside a build that has not finished
};

// An object tree built by a function; Instantiate calls it and then wakes the tree.
struct Prefab {
    std::string name;
    std::function<void(GameObject&)> build;
};

GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// Clones an object tree: components that implement Clone() are copied.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

// Deferred to the end of the frame; delay is in scaled seconds.
void Destroy(GameObject* target, float delay = 0);
void Destroy(Component* target, float delay = 0);
void DontDestroyOnLoad(GameObject* target);

// Active objects of the loaded scenes, in creation order.
void ForEachGameObject(const std::function<void(GameObject&)>& visit, bool includeInactive = false);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachGameObject([&](GameObject& g) { if (!found) found = g.GetComponent<T>(); }, includeInactive);
    return found;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachGameObject([&](GameObject& g) { for (T* t : g.GetComponents<T>()) out.push_back(t); }, includeInactive);
    return out;
}

}  // namespace engine
