#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Scene;

// Progress of a background scene load: up to 0.9 while loading, then it waits for allowSceneActivation.
class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    static void Register(int buildIndex, const std::string& name, Builder build);
    static bool IsRegistered(int buildIndex);
    static int IndexOf(const std::string& name);

    // Replaces the active scene at the end of the frame (at once when no frame is running).
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static Scene& GetActiveScene();
    static void AddSceneLoaded(std::function<void(Scene&)> callback);

    // Frame hooks (called by Application).
    static void AdvanceAsync();
    static void ApplyPendingLoad();
    static void Reset();
    static void ClearRegistry();
};

}  // namespace engine
