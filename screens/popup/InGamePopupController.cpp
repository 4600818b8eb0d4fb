/*
 * Supplies the in-game popup root and the loading of named popup resources. Instance goes through
 * FindOrLoadRoot with mInstance, which Awake points at the live component. LoadResourceObject
 * turns a named prefab into a lasting object, and the last function describes a root with its
 * canvas, popup parent and dim layer.
 */
#include "screens/popup/InGamePopupController.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

namespace ZumoPlugins {

InGamePopupController* InGamePopupController::Instance() { return FindOrLoadRoot(mInstance, "in-game"); }

void InGamePopupController::Awake() {
    // Set before the base Awake, so mInstance already points here while the base code runs.
    mInstance = this;
    PopupRootBase::Awake();
}

engine::GameObject* LoadResourceObject(const std::string& name) {
    const engine::Prefab* prefab = PopupResources::Find(name);
    // An unknown name gives a warning and null, so callers have to check the result.
    if (!prefab) {
        engine::Log::Warning("Popup: no resource named '" + name + "'");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(*prefab);
    copy->name = "[" + name + "]";
    // Keeps the copy alive when the scene changes.
    engine::DontDestroyOnLoad(copy);
    return copy;
}

// The popup root the game loads by the name "PopupManager": a canvas above the screens with the
// popup parent and its dim layer.
engine::Prefab BuiltInPopupRootResource() {
    return engine::Prefab{"PopupManager", [](engine::GameObject& root) {
                              engine::Canvas* canvas = root.AddComponent<engine::Canvas>();
                              canvas->sortingOrder = 300;
                              engine::RectTransform* parentRect =
                                  engine::UIFactory::CreateRect(root.transform(), "Popups", {0, 0}, {1080, 1920});
                              // Stretching makes the popup parent follow the canvas instead of
                              // staying at 1080 by 1920.
                              parentRect->Stretch();
                              engine::Image* dim = engine::UIFactory::CreateDim(parentRect->transform(), "Transparent");
                              // The dim layer starts switched off, so an empty root does not
                              // darken the screen.
                              dim->gameObject()->SetActive(false);
                              auto* controller = root.AddComponent<InGamePopupController>();
                              controller->canvas = canvas;
                              controller->parent = parentRect->transform();
                              controller->transparent = dim->gameObject();
                          }};
}

}  // namespace ZumoPlugins
