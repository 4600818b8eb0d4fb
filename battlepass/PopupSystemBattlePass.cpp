/*
 * Makes the pass popup's phone layout and chooses between phone and tablet on opening. Template's
 * lambda fills a root through BuildContent, which the tablet kind calls too. OpenByAspect asks the
 * in-game popup root for an instance and then shows it.
 */
#include "battlepass/PopupSystemBattlePass.h"

#include "battlepass/BattlePassLook.h"
#include "battlepass/PopupBattlePassController.h"
#include "battlepass/PopupSystemBattlePassTablet.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "screens/popup/InGamePopupController.h"
#include "screens/popup/PopupController.h"

void PopupSystemBattlePass::Show() { BasePopup::Show(nullptr, true, nullptr); }

void PopupSystemBattlePass::BuildContent(engine::GameObject& root, ZumoPlugins::BasePopup* /*popup*/, bool tablet) {
    engine::EnsureRectTransform(&root)->Stretch();
    auto* controller = root.AddComponent<BaseGame::PopupController>();
    controller->_destroy = true;
    PopupBattlePassController::Build(root, controller, tablet);
}

engine::Prefab PopupSystemBattlePass::Template() {
    return engine::Prefab{"PopupSystemBattlePass", [](engine::GameObject& root) {
                              auto* popup = root.AddComponent<PopupSystemBattlePass>();
                              BuildContent(root, popup, false);
                          }};
}

namespace {

template <class Kind>
bool Open() {
    Kind* popup = ZumoPlugins::InGamePopupController::CreateNewInstance<Kind>();
    if (!popup) return false;
    // An instance with a PopupController is shown through it; one without is simply activated.
    if (auto* controller = popup->template GetComponent<BaseGame::PopupController>())
        controller->ShowPopup();
    else
        popup->gameObject()->SetActive(true);
    return true;
}

}  // namespace

void PopupSystemBattlePass::OpenByAspect() {
    // Open runs only if the aspect passes, and its failure falls through to the phone layout: 3:4
    // gives 0.75 and tries the tablet, 9:16 gives 0.5625 and skips it.
    if (BattlePassLook::ScreenAspect() >= TABLET_ASPECT && Open<PopupSystemBattlePassTablet>()) return;
    if (!Open<PopupSystemBattlePass>()) engine::Log::Error("Battle pass: the pass popup cannot be opened");
}
