#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "screens/popup/BasePopup.h"

namespace engine {
class Canvas;
}

namespace ZumoPlugins {

// What the three popup roots share: the popup canvas, the dim layer, the stack of shown popups and
// the templates that popups are made from.
class PopupRootBase : public engine::Component {
public:
    engine::Ref<engine::Canvas> canvas;
    bool usingDefaultTransparent = true;
    // The templates: inactive objects whose root carries the popup kind.
    std::vector<engine::Ref<BasePopup>> popupTemplates;
    engine::Ref<engine::GameObject> transparent;
    engine::Ref<engine::Transform> mTransparentTrans;
    std::shared_ptr<PopupStack> popupStacks = std::make_shared<PopupStack>();
    engine::Ref<engine::Transform> parent;
    int defaultSortingOrder = 0;

    void Awake() override;

    // A new popup of kind T copied from the first template that is a T, under `parent`; null (logged)
    // when no template is a T.
    template <class T>
    T* CheckInstancePopupPrebab();
    template <class T>
    static bool IsOfType(const engine::GameObject* obj) {
        return obj && obj->GetComponent<T>() != nullptr;
    }

    void ChangeTransparentOrder(engine::Transform* topPopupTransform, bool active);
    // Hides the top popup (or drops a dead entry); whether the stack still holds popups.
    bool SequenceHidePopup();
    void SetSortingOrder(int order);
    void ResetOrder();
    void ReloadCamera() {}

    // Adds a template built from a prefab whose root object carries a BasePopup kind.
    void AddPopupTemplate(const engine::Prefab& prefab);
    // Templates every root made afterwards receives on wake (kinds defined by other subsystems).
    static void RegisterTemplate(const engine::Prefab& prefab);

private:
    engine::GameObject* MakeFromTemplate(size_t index);

    std::vector<engine::Prefab> templatePrefabs_;  // parallel to popupTemplates
    engine::Ref<engine::Transform> templateHolder_;
};

template <class T>
T* PopupRootBase::CheckInstancePopupPrebab() {
    for (size_t i = 0; i < popupTemplates.size(); ++i) {
        if (!popupTemplates[i] || !IsOfType<T>(popupTemplates[i]->gameObject())) continue;
        engine::GameObject* copy = MakeFromTemplate(i);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    engine::Log::Warning("Popup: no template for the popup kind asked for");
    return nullptr;
}

// Resources loaded by name at run time (the popup roots).
class PopupResources {
public:
    static void Register(const std::string& name, engine::Prefab prefab);
    // The prefab of that name, or null; "PopupManager" is built in.
    static const engine::Prefab* Find(const std::string& name);
};

}  // namespace ZumoPlugins
