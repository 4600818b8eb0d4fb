#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

// An event's registration panel, shown and hidden through its canvas group.
class PopupTournamentRegist : public HomeLeastPopup {
public:
    void OpenJoinTournament();
    void CloseJoinTournament();
    static PopupTournamentRegist* Create(engine::Transform* parent);
};
