#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// Base of managers that a scene places: the object that wakes last becomes `instance`.
template <class T>
class SingletonComponent : public engine::Component {
public:
    static inline engine::Ref<T> instance;
    // Set in the scene build, before the object wakes.
    bool isDontDestroy = false;

    static bool Exists() { return static_cast<bool>(instance); }

protected:
    void Awake() override {
        instance = static_cast<T*>(this);
        if (isDontDestroy) engine::DontDestroyOnLoad(gameObject());
    }
};
