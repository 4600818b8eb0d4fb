/*
 * Keeps a registry of scene builders and changes the active scene by running one of them. A load
 * requested during a frame only fills the pending slot, which ApplyPendingLoad empties later;
 * outside a frame it runs at once. Async loads advance through AdvanceAsync and finally use that
 * same slot. All of this shares one SceneState, which has no locking.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <optional>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

struct Entry {
    std::string name;
    SceneManager::Builder build;
};

struct SceneState {
    std::map<int, Entry> registry;
    std::optional<int> pending;
    std::shared_ptr<AsyncOperation> async;
    int asyncIndex = -1;
    std::vector<std::function<void(Scene&)>> loaded;
};
SceneState& S() {
    static SceneState s;
    return s;
}

constexpr float ASYNC_STEP = 0.3f;

void DoLoad(int index) {
    auto it = S().registry.find(index);
    if (it == S().registry.end()) {
        Log::Error("Scene load error: no scene with index " + std::to_string(index));
        return;
    }
    Lifecycle::UnloadScene(Lifecycle::ActiveScene());
    Lifecycle::SetActiveScene(std::make_unique<Scene>(index, it->second.name));
    // Waking is held back until the builder has finished, so objects don't wake in a half-built
    // scene. A scene without a builder simply starts empty.
    Lifecycle::BeginConstruction();
    if (it->second.build) it->second.build();
    Lifecycle::EndConstruction();
    // Copied because a callback may call AddSceneLoaded, which could reallocate the vector during
    // the loop.
    auto callbacks = S().loaded;
    for (auto& cb : callbacks) cb(Lifecycle::ActiveScene());
}

}  // namespace

void SceneManager::Register(int buildIndex, const std::string& name, Builder build) {
    // Registering an index again replaces its earlier entry.
    S().registry[buildIndex] = Entry{name, std::move(build)};
}

bool SceneManager::IsRegistered(int buildIndex) { return S().registry.count(buildIndex) > 0; }

int SceneManager::IndexOf(const std::string& name) {
    // The map is ordered by index, so the lowest index wins when names repeat.
    for (auto& [index, entry] : S().registry)
        if (entry.name == name) return index;
    return -1;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        Log::Error("Scene load error: no scene with index " + std::to_string(buildIndex));
        return;
    }
    // Loading at once would unload the scene while its frame is still running. A second request
    // before the slot is emptied replaces the first.
    if (Application::InFrame())
        S().pending = buildIndex;
    else
        DoLoad(buildIndex);
}

void SceneManager::LoadScene(const std::string& name) { LoadScene(IndexOf(name)); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(buildIndex)) {
        Log::Error("Scene load error: no scene with index " + std::to_string(buildIndex));
        // Marked done even on failure, so code waiting for isDone doesn't wait forever.
        op->isDone = true;
        return op;
    }
    S().async = op;
    S().asyncIndex = buildIndex;
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return LoadSceneAsync(IndexOf(name));
}

Scene& SceneManager::GetActiveScene() { return Lifecycle::ActiveScene(); }

void SceneManager::AddSceneLoaded(std::function<void(Scene&)> callback) { S().loaded.push_back(std::move(callback)); }

void SceneManager::AdvanceAsync() {
    auto op = S().async;
    if (!op) return;
    // Starting from 0, progress goes 0.3, 0.6, 0.9, and the following call queues the load. It
    // stays at 0.9 for as long as allowSceneActivation is false.
    if (op->progress < 0.9f) {
        op->progress = std::min(0.9f, op->progress + ASYNC_STEP);
        return;
    }
    if (op->allowSceneActivation) S().pending = S().asyncIndex;
}

void SceneManager::ApplyPendingLoad() {
    if (!S().pending) return;
    int index = *S().pending;
    // Emptied before loading, so a request queued by the builder or a callback is kept for the
    // next call.
    S().pending.reset();
    auto op = S().async;
    // Only a load of the operation's own scene completes it; a plain load of another index leaves
    // it in place.
    bool asyncLoad = op && S().asyncIndex == index && op->progress >= 0.9f;
    DoLoad(index);
    if (asyncLoad) {
        op->progress = 1.0f;
        op->isDone = true;
        S().async.reset();
    }
}

// Registered scenes are kept; ClearRegistry removes those.
void SceneManager::Reset() {
    S().pending.reset();
    S().async.reset();
    S().loaded.clear();
}

void SceneManager::ClearRegistry() { S().registry.clear(); }

}  // namespace engine
