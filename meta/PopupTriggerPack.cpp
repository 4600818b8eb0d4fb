#include "meta/PopupTriggerPack.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIStyle.h"
#include "screens/home/HomeLeastPopupKit.h"

using engine::UIStyle;

using namespace HomeLeastPopupKit;

void PopupTriggerPack::ShowOnly(engine::GameObject* panelToShow) {
    for (auto* go : {popGo3.get(), popGo7.get(), popGo30.get()})
        if (go) go->SetActive(go == panelToShow);
}

void PopupTriggerPack::Setup3() { ShowOnly(popGo3.get()); }
void PopupTriggerPack::Setup7() { ShowOnly(popGo7.get()); }
void PopupTriggerPack::Setup30() { ShowOnly(popGo30.get()); }

PopupTriggerPack* PopupTriggerPack::Create(engine::Transform* parent) {
    auto* popup = Build<PopupTriggerPack>(parent, "PopupTriggerPack", "vip_pass_title", "vip_pass_body", "crown");
    const int days[] = {3, 7, 30};
    engine::Ref<engine::GameObject>* slots[] = {&popup->popGo3, &popup->popGo7, &popup->popGo30};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* pack = engine::GameObject::Create("Pack" + std::to_string(days[i]), popup->panel.get());
        engine::EnsureRectTransform(pack)->Stretch();
        Row(pack->transform(), "Days", -90, "calendar", "vip_pass_x_days", std::to_string(days[i]), UIStyle::HEADER);
        Row(pack->transform(), "Reward", -240, "ticket", "vip_pass_reward", "3", UIStyle::ACCENT);
        *slots[i] = pack;
    }
    engine::GameObject* buy = popup->AddActionButton("Buy", "buy", -420, 2);
    buy->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->Close(); });
    return popup;
}
