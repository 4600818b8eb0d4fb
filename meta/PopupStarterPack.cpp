#include "meta/PopupStarterPack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIStyle.h"
#include "screens/home/HomeLeastPopupKit.h"

using engine::UIStyle;

using namespace HomeLeastPopupKit;

PopupStarterPack* PopupStarterPack::Create(engine::Transform* parent) {
    auto* popup = Build<PopupStarterPack>(parent, "PopupStarterPack", "starter_pack_title", "starter_pack_body", "gift");
    Row(popup->panel.get(), "Tickets", -100, "ticket", "reward_x", "50", UIStyle::HEADER);
    Row(popup->panel.get(), "Screws", -250, "gear", "reward_x", "100", UIStyle::ACCENT);
    engine::GameObject* buy = popup->AddActionButton("Buy", "buy", -420, 2);
    buy->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->Close(); });
    return popup;
}
