#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// One day cell of the challenge calendar.
class ChallengeBtn : public engine::Component {
public:
    int levelID = 0;  // indexes the month's won and unlock flags and, once played, the boards
    engine::Ref<engine::Text> dayText;
    engine::Ref<engine::Image> spriteImg;
    engine::Ref<engine::Button> btn;
    bool isDone = false;
    bool isCurrent = false;  // the cell is today
    int dayPlay = 0;         // the day of the month shown
    engine::Ref<engine::GameObject> noti;  // today's badge

    // The won flag of this cell's level.
    void InitBtn();
    void SetupDay(int day);
    void DisableBtn();
    // The cell's button: the calendar chooses it.
    void ChooseDaily();
};
