#pragma once

#include "engine/core/GameObject.h"
#include "screens/popup/BasePopup.h"
#include "screens/popup/PopupManager.h"

namespace ZumoPlugins {

// A popup kind with one shared instance: the one in the scene, or one made from PopupManager's templates.
template <class T>
class SingletonPopup : public BasePopup {
public:
    static inline engine::Ref<T> _instance;

    static T* Instance() {
        if (_instance) return _instance.get();
        _instance = engine::FindObjectOfType<T>();
        if (!_instance && PopupManager::Instance()) _instance = PopupManager::Instance()->CheckInstancePopupPrebab<T>();
        return _instance.get();
    }

    void Awake() override { BasePopup::Awake(); }
    void Hide() override { BasePopup::Hide(); }
    using BasePopup::Hide;
};

}  // namespace ZumoPlugins
