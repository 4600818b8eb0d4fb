/*
 * Builds the booster popup entirely from the shared system look, with its own title, icon and
 * message, and keeps the message text reachable in content.
 */
#include "screens/popup/PopupSystemBooster.h"

#include "engine/ui/Text.h"
#include "screens/popup/SystemPopupLook.h"

void PopupSystemBooster::Show() { BasePopup::Show(nullptr, true, nullptr); }

engine::Prefab PopupSystemBooster::Template() {
    return engine::Prefab{"PopupSystemBooster", [](engine::GameObject& root) {
                              auto* popup = root.AddComponent<PopupSystemBooster>();
                              popup->content = BuildSystemPopup(root, popup, "booster_title", "magic", "booster_info");
                          }};
}
