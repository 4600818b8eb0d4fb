/*
 * Assembles the help popup from a stretched root, a PopupController and the content, which is
 * handed that same controller.
 */
#include "battlepass/PopupSystemBattlePassInfo.h"

#include "battlepass/PopupBattlePassInfo.h"
#include "engine/ui/RectTransform.h"
#include "screens/popup/PopupController.h"

void PopupSystemBattlePassInfo::Show() { BasePopup::Show(nullptr, true, nullptr); }

engine::Prefab PopupSystemBattlePassInfo::Template() {
    return engine::Prefab{"PopupSystemBattlePassInfo", [](engine::GameObject& root) {
                              root.AddComponent<PopupSystemBattlePassInfo>();
                              engine::EnsureRectTransform(&root)->Stretch();
                              auto* controller = root.AddComponent<BaseGame::PopupController>();
                              // Set before Build, so the content receives a controller that is
                              // already configured.
                              controller->_destroy = true;
                              PopupBattlePassInfo::Build(root, controller);
                          }};
}
