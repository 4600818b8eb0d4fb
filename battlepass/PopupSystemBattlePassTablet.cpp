/*
 * Makes the tablet kind through the phone kind's BuildContent, so both layouts share one
 * construction path and differ by the flag.
 */
#include "battlepass/PopupSystemBattlePassTablet.h"

#include "battlepass/PopupBattlePassController.h"
#include "battlepass/PopupSystemBattlePass.h"

void PopupSystemBattlePassTablet::Show() { BasePopup::Show(nullptr, true, nullptr); }

engine::Prefab PopupSystemBattlePassTablet::Template() {
    return engine::Prefab{"PopupSystemBattlePassTablet", [](engine::GameObject& root) {
                              auto* popup = root.AddComponent<PopupSystemBattlePassTablet>();
                              PopupSystemBattlePass::BuildContent(root, popup, true);
                              // Looked up once BuildContent has filled the root; without a
                              // controller there, content stays unset.
                              if (auto* controller = root.GetComponent<PopupBattlePassController>())
                                  popup->content = controller->lblSeasonName;
                          }};
}
