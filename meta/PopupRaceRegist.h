#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Button;
class CanvasGroup;
class Routine;
class Transform;
}  // namespace engine

// The race's registration panel: its banner names the levels to win, its join button builds the race
// and opens the race popup a second later.
class PopupRaceRegist : public HomeLeastPopup {
public:
    engine::Ref<engine::Button> btJoin;
    engine::Ref<engine::CanvasGroup> cg;
    engine::Ref<LocalizeStringFormatter> txtBanner;

    void Start() override;
    void OpenJoinRace();
    void CloseJoinRace();
    void JoinRace();
    void CloseBtn();
    static PopupRaceRegist* Create(engine::Transform* parent);

private:
    engine::Routine JoinRoutine();
    bool joining_ = false;
};
