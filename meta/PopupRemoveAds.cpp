#include "meta/PopupRemoveAds.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

PopupRemoveAds* PopupRemoveAds::Create(engine::Transform* parent) {
    auto* popup = Build<PopupRemoveAds>(parent, "PopupRemoveAds", "remove_ads_title", "remove_ads_body", "no_ads");
    engine::GameObject* buy = popup->AddActionButton("Buy", "buy", -360, 2);
    buy->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->Close(); });
    return popup;
}
