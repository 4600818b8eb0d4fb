/*
 * Builds, finds, clones and walks object trees, and leaves waking, switching off and destroying
 * them to Lifecycle. A scene owns its objects and an object owns its components, while the links
 * between parent and child transforms are raw pointers. Each Instantiate puts its work between
 * BeginConstruction and EndConstruction, so Awake and OnEnable see the finished tree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    // A child joins its parent's scene, which may be the keep-alive one.
    Scene& scene = parent ? *parent->gameObject()->scene() : Lifecycle::ActiveScene();
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject* go = owned.get();
    go->name = std::move(name);
    go->scene_ = &scene;
    // Inside a build this holds back waking until EndConstruction; outside one, a component added
    // to an active object wakes as soon as it is attached.
    go->pendingWake_ = Lifecycle::Constructing();
    scene.objects_.push_back(std::move(owned));
    auto transform = std::make_unique<Transform>();
    // The transform is linked in by hand, without Attach, because the object is not yet placed in
    // the hierarchy.
    SetHooks(transform.get(), detail::HookMask<Transform>(), detail::HookRunsOf<Transform>());
    go->transform_ = transform.get();
    transform->gameObject_ = go;
    go->components_.push_back(std::move(transform));
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    } else {
        scene.roots_.push_back(go->transform_);
    }
    go->activeInHierarchy_ = !parent || parent->gameObject()->activeInHierarchy();
    Lifecycle::OnCreated(go);
    return go;
}

GameObject::~GameObject() { MarkDead(); }

GameObject* GameObject::Find(const std::string& nameOrPath) {
    size_t slash = nameOrPath.find('/');
    // For "Canvas/Popup/Close" the head is "Canvas" and the root's transform looks up
    // "Popup/Close". A root that matches the head but lacks the rest does not end the search, as
    // another root may share its name.
    if (slash != std::string::npos) {
        std::string head = nameOrPath.substr(0, slash);
        for (Scene* scene : Lifecycle::LoadedScenes())
            for (GameObject* root : scene->GetRootGameObjects()) {
                if (root->name != head || !root->activeInHierarchy()) continue;
                Transform* t = root->transform()->Find(nameOrPath.substr(slash + 1));
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
            }
        return nullptr;
    }
    GameObject* found = nullptr;
    ForEachGameObject([&](GameObject& g) {
        // The walk cannot be stopped early, so later matches are ignored to keep the first.
        if (!found && g.name == nameOrPath) found = &g;
    });
    return found;
}

void GameObject::SetActive(bool value) { Lifecycle::SetObjectActive(this, value); }

void GameObject::AddClone(std::unique_ptr<Component> component, bool enabled) {
    // Set before Attach, which may wake the component: a disabled clone gets Awake but no
    // OnEnable.
    component->enabled_ = enabled;
    Attach(std::move(component));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    // Must come last, since it may run Awake and OnEnable, which need gameObject_ and the entry in
    // components_.
    Lifecycle::OnAttached(raw);
}

void GameObject::SetHooks(Component* c, unsigned char hooks, const detail::HookRuns* runs) {
    c->hooks_ = hooks;
    c->hookRuns_ = runs;
}

// A component counts as gone from the request on, although it is freed later.
bool GameObject::IsComponentDead(const Component* c) { return !c->IsAlive() || c->destroyRequested_; }

const GameObject* GameObject::Parent() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

bool GameObject::VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
    // True here skips this branch but lets its siblings continue; only a visit that returns false
    // ends the whole walk.
    if (destroyRequested_ || (!includeInactive && !activeInHierarchy_)) return true;
    if (!visit(*this)) return false;
    for (Transform* c : transform_->children())
        if (!c->gameObject()->VisitTree(includeInactive, visit)) return false;
    return true;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    Lifecycle::BeginConstruction();
    GameObject* go = GameObject::Create(prefab.name, parent);
    if (prefab.build) prefab.build(*go);
    Lifecycle::EndConstruction();
    return go;
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    Lifecycle::BeginConstruction();
    GameObject* go = GameObject::Create(prefab.name, parent);
    if (prefab.build) prefab.build(*go);
    // Done before EndConstruction so that Awake already sees the final placement.
    go->transform()->SetPositionAndRotation(position, rotation);
    Lifecycle::EndConstruction();
    return go;
}

namespace {
GameObject* CloneTree(const GameObject& original, Transform* parent) {
    GameObject* copy = GameObject::Create(original.name, parent);
    copy->tag = original.tag;
    copy->layer = original.layer;
    Transform* src = original.transform();
    Transform* dst = copy->transform();
    dst->SetLocalPosition(src->localPosition());
    dst->SetLocalRotation(src->localRotation());
    dst->SetLocalScale(src->localScale());
    for (auto& c : original.components()) {
        // Create has already given the copy a transform, whose values were set above, so the
        // source's is not cloned.
        if (c.get() == src || !c->IsAlive()) continue;
        if (auto cloned = c->Clone()) copy->AddClone(std::move(cloned), c->enabled());
    }
    for (Transform* child : src->children())
        if (!child->gameObject()->IsDestroyRequested()) CloneTree(*child->gameObject(), dst);
    // Comes after the children exist so that they become inactive too; pendingWake_ is still set,
    // so no hook runs.
    if (!original.activeSelf()) copy->SetActive(false);
    return copy;
}
}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    Lifecycle::BeginConstruction();
    GameObject* go = CloneTree(original, parent);
    Lifecycle::EndConstruction();
    return go;
}

void Destroy(GameObject* target, float delay) {
    if (target) Lifecycle::RequestDestroy(target, delay);
}

void Destroy(Component* target, float delay) {
    if (target) Lifecycle::RequestDestroy(target, delay);
}

void DontDestroyOnLoad(GameObject* target) {
    if (!target) return;
    if (target->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + target->name);
        return;
    }
    Lifecycle::MoveTreeToScene(target, &Lifecycle::KeepAliveScene());
}

void ForEachGameObject(const std::function<void(GameObject&)>& visit, bool includeInactive) {
    for (Scene* scene : Lifecycle::LoadedScenes())
        for (size_t i = 0; i < scene->objects().size(); ++i) {
            GameObject* g = scene->objects()[i].get();
            if (g->IsAlive() && !g->IsDestroyRequested() && (includeInactive || g->activeInHierarchy())) visit(*g);
        }
}

}  // namespace engine
