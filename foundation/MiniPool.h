#pragma once

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// A small pool of copies of one component's object.
template <class T>
class MiniPool {
public:
    MiniPool() = default;

    void OnInit(T* templateObject, int amount, engine::Transform* parentTransform) {
        template_ = templateObject;
        parent = parentTransform;
        for (int i = 0; i < amount; ++i) {
            T* copy = MakeCopy();
            if (!copy) continue;
            // copies of an inactive template are queued as they are, not lost
            if (copy->gameObject()->activeSelf())
                Despawn(copy);
            else
                pools.emplace_back(copy);
        }
    }

    T* Spawn() {
        T* obj = Take();
        if (!obj) return nullptr;
        listActives.emplace_back(obj);
        obj->gameObject()->SetActive(true);
        return obj;
    }

    // Placed before it is activated.
    T* Spawn(engine::Vector3 pos, engine::Quaternion rot) {
        T* obj = Take();
        if (!obj) return nullptr;
        listActives.emplace_back(obj);
        obj->transform()->SetPositionAndRotation(pos, rot);
        obj->gameObject()->SetActive(true);
        return obj;
    }

    // Only an active copy is taken back.
    void Despawn(T* obj) {
        if (!obj || !obj->gameObject()->activeSelf()) return;
        obj->gameObject()->SetActive(false);
        pools.emplace_back(obj);
        Untrack(obj);
    }

    // Copies deactivated by something else are queued too, so nothing is lost.
    void Collect() {
        while (!listActives.empty()) {
            engine::Ref<T> first = listActives.front();
            if (first && first->gameObject()->activeSelf()) {
                Despawn(first.get());
            } else {
                listActives.erase(listActives.begin());
                if (first) pools.push_back(first);
            }
        }
    }

    // Collects, then destroys the object of every queued copy at the end of the frame.
    void Release() {
        Collect();
        for (auto& obj : pools)
            if (obj) engine::Destroy(obj->gameObject());
        pools.clear();
    }

    std::deque<engine::Ref<T>> pools;
    std::vector<engine::Ref<T>> listActives;
    engine::Ref<T> template_;  // `template` is a keyword
    engine::Ref<engine::Transform> parent;

private:
    T* MakeCopy() {
        if (!template_) return nullptr;
        engine::GameObject* copy = engine::Instantiate(*template_->gameObject(), parent.get());
        return copy->GetComponent<T>();
    }

    // The front of the queue, skipping copies that went with their scene, else a new copy.
    T* Take() {
        while (!pools.empty()) {
            engine::Ref<T> front = pools.front();
            pools.pop_front();
            if (front) return front.get();
        }
        return MakeCopy();
    }

    void Untrack(const T* obj) {
        auto it = std::find_if(listActives.begin(), listActives.end(),
                               [obj](const engine::Ref<T>& t) { return t.get() == obj; });
        if (it != listActives.end()) listActives.erase(it);
    }
};
