#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Button;
class CanvasGroup;
class Routine;
class Transform;
}  // namespace engine

// The tournament's registration panel: its banner names the levels to win at the saved stage, its join
// button builds the stage and opens the tournament popup a second later.
class PopupTournamentRegist : public HomeLeastPopup {
public:
    engine::Ref<engine::CanvasGroup> cg;
    engine::Ref<engine::Button> btJoin;
    engine::Ref<LocalizeStringFormatter> txtBannerMid;

    void Start() override;
    void OnEnable() override;
    void OpenJoinTournament();
    void CloseJoinTournament();
    void JoinTournament();
    void CloseBtn();
    static PopupTournamentRegist* Create(engine::Transform* parent);

private:
    engine::Routine JoinRoutine();
    // The banner of the saved stage; once the ladder is done, its end and no join button.
    void ShowStage();
    bool joining_ = false;
};
