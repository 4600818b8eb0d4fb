#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class Hole;

// The bomb level's guidance, once per player: it stops play, opens the bomb warning, then points at
// the screw to lift first and at the hole to move it to, until the first move.
class TutorialItemBombControl : public engine::Component {
public:
    static constexpr const char* PREF_TUT_ITEM_BOMB = "tut_item_bomb";
    static constexpr float POPUP_DELAY = 1.5f;
    static constexpr float ARROW_DELAY = 1;

    engine::Ref<engine::GameObject> arrowObj;
    engine::Ref<engine::GameObject> holeStroke;
    engine::Ref<engine::GameObject> holePutUp;
    bool isPullUp = true;
    bool canShowTut = true;

    void Start() override;
    void Update() override;
    Hole* FindHoleHasNotScrew() const;

private:
    engine::Routine IEStart();
    void Bob();
    void End();
};
