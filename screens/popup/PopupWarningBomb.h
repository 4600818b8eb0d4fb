#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The bomb warning's picture story: the bomb, an arrow, the blast and the disarmed bomb appear in
// turn, and the close button last. It plays once per player; a later showing closes at once.
class PopupWarningBomb : public engine::Component {
public:
    engine::Ref<engine::GameObject> warningTitle;
    engine::Ref<engine::GameObject> imgArrow;
    engine::Ref<engine::GameObject> bombObj;
    engine::Ref<engine::GameObject> bombExplsion;
    engine::Ref<engine::GameObject> disarmBombObj;
    engine::Ref<engine::GameObject> btnClose;

    void Start() override;
    // Closes the popup, opens the board and resumes the level countdown.
    void CloseAction();
    static void ScaleTransAnim(engine::Transform* target);

private:
    engine::Routine IEloadData();
    static void FadeIn(engine::GameObject* target);
};
