#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class BoosterCellUI;
class SwipeController;

// The pause popup of a level step: continue, retry the level, or go home; the hint offer while the hint
// of the step is not bought; a few tips to page through.
class PopupPause : public engine::Component {
public:
    static constexpr float GATE_DELAY = 0.2f;  // the board opens this long after the popup closes

    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<engine::GameObject> hintGO;
    engine::Ref<BoosterCellUI> hintCell;
    engine::Ref<SwipeController> tips;

    void OnEnable() override;
    void Continue();
    void Close();
    void Retry();
    void BackHome();
    void CloseHint();

    static PopupPause* Create(engine::Transform* parent);
};
