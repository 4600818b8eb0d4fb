#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Routine;
class Text;
class Transform;
}  // namespace engine

// A home panel offering a one-tap join of the event of the day (the tournament on odd days, the race
// on even days), confirmed by a toast. Set up once when the home screen's objects start.
class PanelFastJoinEvent : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> cgPanel;
    std::string sprTournament = "icon/trophy";
    std::string sprRace = "icon/flag";
    engine::Ref<engine::Button> btFastJoin;
    engine::Ref<engine::Image> imgEvent;
    engine::Ref<engine::Text> txtEventName;

    void Start() override;
    static bool CanJoinTournament();
    static bool CanJoinRace();
    void ShowPanelFastJoin();
    void HidePanelFastJoin();
    void SetupJoinTour();
    void SetupJoinRace();
    // A join is under way: later taps are ignored, so one tap builds one event.
    bool IsJoining() const { return joining_; }

    static PanelFastJoinEvent* Create(engine::Transform* parent);

private:
    engine::Routine JoinRoutine(bool tournament);
    bool joining_ = false;
};
