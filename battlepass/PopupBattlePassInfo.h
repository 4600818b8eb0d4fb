#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Routine;
class Transform;
}  // namespace engine
namespace BaseGame {
class PopupController;
}

// The battle pass's help: its steps revealed one after another, each followed by an arrow, and only
// then the close controls.
class PopupBattlePassInfo : public engine::Component {
public:
    std::vector<engine::Ref<engine::CanvasGroup>> canvasItemInfo;
    std::vector<engine::Ref<engine::CanvasGroup>> imgArrowCanvas;
    engine::Ref<engine::GameObject> btnClose;
    engine::Ref<engine::Transform> centerTrans;
    engine::Ref<engine::Button> btnCloseBg;
    engine::Ref<BaseGame::PopupController> popupController;

    void Start() override;
    engine::Routine IEloadData();
    static void ScaleTransAnim(engine::Transform* tran);
    void CloseAction();
    // The content's scale for a screen aspect: 1 up to 0.5, 0.9 below 0.5625, 0.7 below two thirds, else 0.6.
    static float CenterScale(float aspect);

    static void Build(engine::GameObject& root, BaseGame::PopupController* controller);
};
