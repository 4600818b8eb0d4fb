#pragma once

class HomeLeastPopup;

// Steps shared by the tournament and race popups.
namespace LiveEventPopupKit {

// Flies the won currencies to the home icons, then closes the popup.
void FlyHomeAndClose(HomeLeastPopup* popup);
// Shows or hides a registration panel through its canvas group.
void SetJoinPanel(HomeLeastPopup* popup, bool open);

}  // namespace LiveEventPopupKit
