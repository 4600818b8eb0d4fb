/*
 * Builds a root's popup templates on wake, then manages the dim layer, sorting order and closing
 * sequence for the popups shown. Registered prefabs pass through AddPopupTemplate, which keeps an
 * inactive copy for type checks and the prefab itself for making new popups. A process-wide table
 * of named prefabs serves the loading of the roots themselves.
 */
#include "screens/popup/PopupRootBase.h"

#include <map>

#include "engine/ui/Canvas.h"
#include "screens/popup/ExamplePopup.h"
#include "screens/popup/PopupSystemBombWarning.h"
#include "screens/popup/PopupSystemBooster.h"

namespace ZumoPlugins {

namespace {

std::vector<engine::Prefab>& RegisteredTemplates() {
    // Created on first use, so a RegisterTemplate call from another file's static initializer
    // finds the three built-in kinds already in place.
    static std::vector<engine::Prefab> templates{PopupSystemBombWarning::Template(), PopupSystemBooster::Template(),
                                                 ExamplePopup::Template()};
    return templates;
}

}  // namespace

void PopupRootBase::RegisterTemplate(const engine::Prefab& prefab) { RegisteredTemplates().push_back(prefab); }

void PopupRootBase::Awake() {
    if (transparent) mTransparentTrans = transparent->transform();
    if (canvas) defaultSortingOrder = canvas->sortingOrder;
    for (const engine::Prefab& prefab : RegisteredTemplates()) AddPopupTemplate(prefab);
}

void PopupRootBase::AddPopupTemplate(const engine::Prefab& prefab) {
    if (!templateHolder_) {
        engine::GameObject* holder = engine::GameObject::Create("Templates", transform());
        holder->SetActive(false);  // templates never wake
        templateHolder_ = holder->transform();
    }
    engine::GameObject* copy = engine::Instantiate(prefab, templateHolder_.get());
    BasePopup* popup = copy ? copy->GetComponent<BasePopup>() : nullptr;
    if (!popup) {
        engine::Log::Warning("Popup: template '" + prefab.name + "' carries no popup");
        if (copy) engine::Destroy(copy);
        return;
    }
    // Both lists grow together and only for a valid copy, because MakeFromTemplate uses an index
    // found in one to read the other.
    popupTemplates.push_back(popup);
    templatePrefabs_.push_back(prefab);
}

engine::GameObject* PopupRootBase::MakeFromTemplate(size_t index) {
    engine::Transform* where = parent ? parent.get() : transform();
    return engine::Instantiate(templatePrefabs_.at(index), where);
}

void PopupRootBase::ChangeTransparentOrder(engine::Transform* topPopupTransform, bool active) {
    if (!mTransparentTrans && transparent) mTransparentTrans = transparent->transform();  // set after wake
    if (!mTransparentTrans || !topPopupTransform) return;
    if (active) {
        // With the top popup at index 3 the dim layer goes to 2; the clamp keeps a popup at 0 from
        // giving -1.
        mTransparentTrans->SetSiblingIndex(std::max(0, topPopupTransform->GetSiblingIndex() - 1));
        transparent->SetActive(usingDefaultTransparent);
        return;
    }
    if (parent && parent->childCount() >= 3)
        mTransparentTrans->SetSiblingIndex(std::max(0, topPopupTransform->GetSiblingIndex() - 2));
    else
        transparent->SetActive(false);
}

bool PopupRootBase::SequenceHidePopup() {
    if (popupStacks->empty()) {
        if (transparent) transparent->SetActive(false);
        return false;
    }
    // A copy of the reference, so it stays usable here even if Hide removes the stack entry.
    engine::Ref<BasePopup> top = popupStacks->back();
    if (top)
        top->Hide();
    else
        popupStacks->pop_back();
    return !popupStacks->empty();
}

void PopupRootBase::SetSortingOrder(int order) {
    if (canvas) canvas->sortingOrder = order;
}

void PopupRootBase::ResetOrder() { SetSortingOrder(defaultSortingOrder); }

namespace {

std::map<std::string, engine::Prefab>& Resources() {
    static std::map<std::string, engine::Prefab> resources;
    return resources;
}

}  // namespace

void PopupResources::Register(const std::string& name, engine::Prefab prefab) { Resources()[name] = std::move(prefab); }

engine::Prefab BuiltInPopupRootResource();

const engine::Prefab* PopupResources::Find(const std::string& name) {
    auto& resources = Resources();
    // The built-in root is made only on demand, and a prefab registered under this name earlier
    // takes precedence.
    if (!resources.count(name) && name == "PopupManager") resources[name] = BuiltInPopupRootResource();
    auto it = resources.find(name);
    // Map nodes do not move on insertion, so the pointer stays valid as more names are added.
    return it == resources.end() ? nullptr : &it->second;
}

}  // namespace ZumoPlugins
