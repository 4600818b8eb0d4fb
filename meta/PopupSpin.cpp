#include "meta/PopupSpin.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

PopupSpin* PopupSpin::Create(engine::Transform* parent) {
    auto* popup = Build<PopupSpin>(parent, "PopupSpin", "spin_title", "spin_body", "spin");
    engine::GameObject* normal = popup->AddActionButton("SpinNormal", "spin_free", -300);
    engine::GameObject* iap = popup->AddActionButton("SpinIAP", "spin_more", -300, 2);
    for (auto* button : {normal, iap})
        button->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->Close(); });
    popup->spinNormal = normal;
    popup->spinIAP = iap;
    return popup;
}
