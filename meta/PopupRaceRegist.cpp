#include "meta/PopupRaceRegist.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "meta/LiveEventPopupKit.h"

using namespace LiveEventPopupKit;

void PopupRaceRegist::OpenJoinRace() { SetJoinPanel(this, true); }
void PopupRaceRegist::CloseJoinRace() { SetJoinPanel(this, false); }
PopupRaceRegist* PopupRaceRegist::Create(engine::Transform* parent) {
    auto* popup = Build<PopupRaceRegist>(parent, "PopupRaceRegist", "race_title", "event_join_body", "flag");
    engine::GameObject* join = popup->AddActionButton("Join", "event_join", -360);
    join->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->CloseJoinRace(); });
    return popup;
}
