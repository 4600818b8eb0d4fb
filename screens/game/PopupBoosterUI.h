#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

// The start-booster panel of a level's second step: 30 more seconds on the count-down and the starting
// bomb (a plate burned as play starts), each for one silver ticket and given back by a second tap. A ring
// counts down and closes the panel by itself unless the player buys something; closing hands what was
// bought to the step and starts its count-down.
class PopupBoosterUI : public engine::Component {
public:
    static constexpr float BONUS_SECONDS = 30;
    static constexpr float DEFAULT_TIME = 5;  // the ring's length when the rule asks for less than 6 s
    static constexpr float LOOP_DELAY = 2.3f;
    static constexpr float SHOW_WAIT = 2.5f;
    static constexpr float TICK = 0.1f;
    static constexpr float CELL_OFFSET = 190;  // the two boosters either side of the middle

    engine::Ref<engine::Transform> warningObj;
    engine::Ref<engine::Transform> boosterObj;
    engine::Ref<engine::Text> lblCounterTime;
    engine::Ref<engine::Image> imgCounter;
    float timeCounter = DEFAULT_TIME;
    engine::Ref<engine::GameObject> btnClose;
    engine::Ref<engine::Text> lblNumbTicket;
    engine::Ref<engine::GameObject> boosterTimeTicket;
    engine::Ref<engine::GameObject> boosterTimeActive;
    engine::Ref<engine::GameObject> boosterTimeBtn;
    engine::Ref<engine::GameObject> boosterHammerTicket;
    engine::Ref<engine::GameObject> boosterHammerActive;
    engine::Ref<engine::GameObject> boosterHammerBtn;
    engine::Ref<engine::GameObject> hammerObj;
    engine::Ref<engine::GameObject> boosterAllActive;
    bool buyBoosterTime = false;
    bool buyBoosterHammer = false;
    float _numbCounter = 0;
    int numbTicket = 0;
    float _checkTime = 0;
    // The warning figure; its looping sway ("Loop") starts 2.3 s after the panel opens.
    engine::Ref<engine::Transform> warningSkeleton;

    // Burns a plate with the fire object as play starts (Level::CheckHammer); until the board has the
    // starting bomb it is unset and the panel offers extra time alone.
    static inline std::function<void(engine::GameObject* fireWoods)> checkHammer;

    void OnEnable() override;
    void Update() override;
    void BuyTimeAction();
    void BuyHammerAction();
    void BuyAllAction();
    void CloseAction();
    engine::Routine IELoadUI();
    // The close button's pulse, for as long as the panel lives.
    void DofadeCanvansGroup(engine::CanvasGroup* group);

    static PopupBoosterUI* Create(engine::Transform* parent);

private:
    // Buys, or gives back, one booster; false when the shop opened instead.
    bool Toggle(bool& bought, engine::GameObject* button, engine::GameObject* mark);
    void StopOpening();
    void PlayWarningLoop();

    engine::Coroutine loadRoutine;
};
