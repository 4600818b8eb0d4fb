#include "screens/popup/PopupSystemBombWarning.h"

#include "engine/ui/Text.h"
#include "screens/popup/SystemPopupLook.h"

void PopupSystemBombWarning::Show() { BasePopup::Show(nullptr, true, nullptr); }

engine::Prefab PopupSystemBombWarning::Template() {
    return engine::Prefab{"PopupSystemBombWarning", [](engine::GameObject& root) {
                              auto* popup = root.AddComponent<PopupSystemBombWarning>();
                              popup->content = BuildSystemPopup(root, popup, "bomb_warning_title", "bomb", "bomb_warning");
                          }};
}
