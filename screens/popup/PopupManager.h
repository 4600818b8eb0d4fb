#pragma once

#include "screens/popup/PopupRootBase.h"

namespace ZumoPlugins {

// The popup root a scene places. A newly woken one destroys the earlier one's object and takes over.
class PopupManager : public PopupRootBase {
public:
    static inline engine::Ref<PopupManager> mInstance;

    // The static instance, without any search.
    static PopupManager* Instance() { return mInstance.get(); }
    static PopupManager* Preload() { return mInstance.get(); }
    template <class T>
    static T* CreateNewInstance() {
        return Instance() ? Instance()->CheckInstancePopupPrebab<T>() : nullptr;
    }

    void Awake() override;
};

}  // namespace ZumoPlugins
