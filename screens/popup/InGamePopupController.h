#pragma once

#include <string>

#include "screens/popup/PopupRootBase.h"

namespace ZumoPlugins {

// The in-game popup root: found in the scene or loaded from the resource "PopupManager" and then
// kept across scene changes.
class InGamePopupController : public PopupRootBase {
public:
    static inline engine::Ref<InGamePopupController> mInstance;

    static InGamePopupController* Instance();
    static InGamePopupController* Preload() { return mInstance.get(); }
    // Null (logged) when the root cannot be had or no template is a T; callers must cope.
    template <class T>
    static T* CreateNewInstance() {
        InGamePopupController* root = Instance();
        return root ? root->CheckInstancePopupPrebab<T>() : nullptr;
    }
    template <class T>
    static T* LoadResource(const std::string& name);

    void Awake() override;
};

// A copy of the named resource, named "[name]" and kept across scene changes; its T or null.
template <class T>
T* LoadResourceCopy(const std::string& name);

template <class T>
T* InGamePopupController::LoadResource(const std::string& name) {
    return LoadResourceCopy<T>(name);
}

engine::GameObject* LoadResourceObject(const std::string& name);

template <class T>
T* LoadResourceCopy(const std::string& name) {
    engine::GameObject* copy = LoadResourceObject(name);
    T* found = copy ? copy->GetComponent<T>() : nullptr;
    if (copy && !found) engine::Destroy(copy);
    return found;
}

// The root kept in `instance`, else the scene's, else a copy of the resource "PopupManager"; null
// (logged, naming the `kind` of root) when the resource holds none.
template <class Root>
Root* FindOrLoadRoot(engine::Ref<Root>& instance, const char* kind) {
    if (instance) return instance.get();
    instance = engine::FindObjectOfType<Root>();
    if (instance) return instance.get();
    Root* loaded = LoadResourceCopy<Root>("PopupManager");
    if (!loaded) {
        engine::Log::Warning(std::string("Popup: the resource 'PopupManager' holds no ") + kind + " popup root");
        return nullptr;
    }
    if (!instance) instance = loaded;  // its wake may wait for the scene build to finish
    return instance.get();
}

}  // namespace ZumoPlugins
