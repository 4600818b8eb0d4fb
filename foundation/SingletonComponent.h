#pragma once

#include <source_location>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "foundation/ManagerAccess.h"

// Base of managers that a scene places: the object that wakes last becomes `instance`.
template <class T>
class SingletonComponent : public engine::Component {
public:
    static inline engine::Ref<T> instance;
    // Set in the scene build, before the object wakes.
    bool isDontDestroy = false;

    static bool Exists() { return static_cast<bool>(instance); }
    // The checked accessor: the live instance, or null after a report naming the caller's file.
    static T* Get(std::source_location where = std::source_location::current()) {
        return CheckedInstance<T>(instance, where);
    }
    // The live instance without a report, for components a scene may leave out.
    static T* Peek() { return instance.get(); }

protected:
    void Awake() override {
        instance = static_cast<T*>(this);
        if (isDontDestroy) engine::DontDestroyOnLoad(gameObject());
    }
};
