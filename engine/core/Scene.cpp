/*
 * Lists a scene's root objects, leaving out those already requested for destruction.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// Defined here because destroying objects_ requires the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (Transform* t : roots_)
        if (!t->gameObject()->IsDestroyRequested()) out.push_back(t->gameObject());
    return out;
}

}  // namespace engine
