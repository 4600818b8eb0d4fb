#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;

// The engine's bookkeeping of objects: waking, enabling, per-frame lists, deferred destroys and scenes.
// Internal to the engine; game code uses GameObject, Component and SceneManager.
class Lifecycle {
public:
    static Scene& ActiveScene();
    static Scene& KeepAliveScene();
    // Scene in which new objects are created (the one being built during a load).
    static Scene& CreationScene();
    static void SetActiveScene(std::unique_ptr<Scene> scene);
    static std::vector<Scene*> LoadedScenes();

    static void OnCreated(GameObject* go);
    static void OnAttached(Component* c);
    static void SetComponentEnabled(Component* c, bool value);
    static void SetObjectActive(GameObject* go, bool value);
    static void RefreshActive(GameObject* go);
    static void MoveTreeToScene(GameObject* go, Scene* scene);

    // Waking is held back while a tree is being built, then done in hierarchy order.
    static void BeginConstruction();
    static void EndConstruction();
    static bool Constructing();

    static void RequestDestroy(GameObject* go, float delay);
    static void RequestDestroy(Component* c, float delay);
    static void ProcessDestroys();
    // Runs OnDisable/OnDestroy and marks the tree dead; memory is freed by Sweep.
    static void DestroyImmediate(GameObject* go);
    static void Sweep();
    static void UnloadScene(Scene& scene);

    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void CompactBehaviours();
    static void Broadcast(const std::function<void(Component&)>& call);

    // Tears down every scene and list (tests and shutdown).
    static void Reset();

private:
    static void Wake(GameObject* go);
    static void WakeComponent(Component* c);
    static void GoLive(Component* c);
    static void GoDead(Component* c);
};

}  // namespace engine
