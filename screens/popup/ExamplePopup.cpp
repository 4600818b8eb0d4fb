/*
 * Puts a caller's text into a popup and opens it through BasePopup, on an object whose look and
 * content text come from Template.
 */
#include "screens/popup/ExamplePopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/popup/SystemPopupLook.h"

void ExamplePopup::Show(const std::string& text) {
    if (content) {
        // The given text replaces the template's term.
        if (auto* formatter = content->gameObject()->GetComponent<LocalizeStringFormatter>()) formatter->SetEnabled(false);
        content->SetText(text);
    }
    // As an overlay it leaves the popups below open and starts its show clip without waiting for
    // them to hide.
    BasePopup::Show(nullptr, true, nullptr);
}

engine::Prefab ExamplePopup::Template() {
    return engine::Prefab{"ExamplePopup", [](engine::GameObject& root) {
                              auto* popup = root.AddComponent<ExamplePopup>();
                              popup->content = BuildSystemPopup(root, popup, "example_title", "info", "example_content");
                          }};
}
