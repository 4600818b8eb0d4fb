#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// A loaded scene: owns its objects. The keep-alive scene holds what DontDestroyOnLoad marked.
class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
    ~Scene();
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    // Root objects in sibling order.
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<Transform*>& RootList() { return roots_; }

private:
    friend class Lifecycle;
    friend class GameObject;
    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
};

}  // namespace engine
