#include "meta/PopupTournament.h"

#include "engine/core/GameObject.h"
#include "foundation/GameManager.h"
#include "meta/LiveEventPopupKit.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"

using HomeLeastPopupKit::Home;

namespace LiveEventPopupKit {

void FlyHomeAndClose(HomeLeastPopup* popup) {
    FormHome* home = Home();
    GameManager* game = GameManager::Get();
    if (game && home) {
        game->SetupTicketRouteDefault(home->ticketIcon.get());
        game->SetupSilverTicketRouteDefault(home->silverTicketIcon.get());
        game->SetupGoldenScrewRouteDefault(home->goldenScrewIcon.get());
        game->AutoFly();
    }
    popup->HomeLeastPopup::Close();
}

}  // namespace LiveEventPopupKit

using namespace LiveEventPopupKit;

void PopupTournament::Awake() { instance = this; }
void PopupTournament::Close() { FlyHomeAndClose(this); }
PopupTournament* PopupTournament::Create(engine::Transform* parent) {
    return Build<PopupTournament>(parent, "PopupTournament", "tournament_title", "tournament_body", "trophy");
}
