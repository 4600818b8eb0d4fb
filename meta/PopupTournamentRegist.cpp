#include "meta/PopupTournamentRegist.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "meta/LiveEventPopupKit.h"

namespace LiveEventPopupKit {

void SetJoinPanel(HomeLeastPopup* popup, bool open) {
    if (!popup->popupGO) return;
    if (open) popup->popupGO->SetActive(true);
    auto* group = popup->popupGO->GetComponent<engine::CanvasGroup>();
    if (!group) group = popup->popupGO->AddComponent<engine::CanvasGroup>();
    group->alpha = open ? 1.0f : 0.0f;
    group->blocksRaycasts = open;
}

}  // namespace LiveEventPopupKit

using namespace LiveEventPopupKit;

void PopupTournamentRegist::OpenJoinTournament() { SetJoinPanel(this, true); }
void PopupTournamentRegist::CloseJoinTournament() { SetJoinPanel(this, false); }
PopupTournamentRegist* PopupTournamentRegist::Create(engine::Transform* parent) {
    auto* popup = Build<PopupTournamentRegist>(parent, "PopupTournamentRegist", "tournament_title", "event_join_body",
                                               "trophy");
    engine::GameObject* join = popup->AddActionButton("Join", "event_join", -360);
    join->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->CloseJoinTournament(); });
    return popup;
}
