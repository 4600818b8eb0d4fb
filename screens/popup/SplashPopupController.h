/*
 * Gives the splash a popup root that is separate from the in-game one. Instance finds or loads it
 * through FindOrLoadRoot, and CreateNewInstance makes popups from its templates or returns null.
 */
#pragma once

#include <string>

#include "screens/popup/InGamePopupController.h"
#include "screens/popup/PopupRootBase.h"

namespace ZumoPlugins {

// The splash twin of InGamePopupController, with an instance of its own.
class SplashPopupController : public PopupRootBase {
public:
    static inline engine::Ref<SplashPopupController> mInstance;

    static SplashPopupController* Instance();
    // Neither searches nor loads, so it is null until a root is known.
    static SplashPopupController* Preload() { return mInstance.get(); }
    template <class T>
    static T* CreateNewInstance() {
        SplashPopupController* root = Instance();
        return root ? root->CheckInstancePopupPrebab<T>() : nullptr;
    }
    template <class T>
    static T* LoadResource(const std::string& name) {
        return LoadResourceCopy<T>(name);
    }

    void Awake() override;
};

}  // namespace ZumoPlugins
