/*
 * Assembles the end-of-level panel on a stretched root: the popup component first, then its
 * controller, then the panel's content.
 */
#include "battlepass/PopupSystemBattlePassEndGame.h"

#include "battlepass/BattlePassEndGameUI.h"
#include "engine/ui/RectTransform.h"
#include "screens/popup/PopupController.h"

void PopupSystemBattlePassEndGame::Show() { BasePopup::Show(nullptr, true, nullptr); }

engine::Prefab PopupSystemBattlePassEndGame::Template() {
    return engine::Prefab{"PopupSystemBattlePassEndGame", [](engine::GameObject& root) {
                              root.AddComponent<PopupSystemBattlePassEndGame>();
                              engine::EnsureRectTransform(&root)->Stretch();
                              auto* controller = root.AddComponent<BaseGame::PopupController>();
                              // Chosen before the content is built; unlike the pass popup, this
                              // one leaves _destroy at the controller's default.
                              controller->curPopupType = BaseGame::PopupController::PoopupType::NoAnim;
                              BattlePassEndGameUI::Build(root);
                          }};
}
