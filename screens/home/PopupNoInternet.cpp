/*
 * Builds a notice with an Ok button that runs Close, which gives the tap feedback and reports the
 * press before the popup hides.
 */
#include "screens/home/PopupNoInternet.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "screens/common/UIFeedback.h"
#include "services/BackendManager.h"

void PopupNoInternet::Close() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    // Without a backend the press goes unreported and the popup still hides.
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("close_popup_internet");
    Hide();
}

PopupNoInternet* PopupNoInternet::Create(engine::Transform* parent) {
    auto* popup = Build<PopupNoInternet>(parent, "PopupNoInternet", "no_internet_title", "no_internet", "globe");
    engine::GameObject* ok = popup->AddActionButton("Ok", "ok", -300);
    ok->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->Close(); });
    return popup;
}
