#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

// An event's registration panel, shown and hidden through its canvas group.
class PopupRaceRegist : public HomeLeastPopup {
public:
    void OpenJoinRace();
    void CloseJoinRace();
    static PopupRaceRegist* Create(engine::Transform* parent);
};
