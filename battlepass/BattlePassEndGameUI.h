#pragma once

#include "engine/core/Component.h"

// The end-of-level pass panel shown over the win or lose popup while the level's points are banked.
class BattlePassEndGameUI : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "BattlePassEndGameUI";
    // The panel last started; absent when none exists.
    static inline engine::Ref<BattlePassEndGameUI> Instance;
    // The panel without a report: a level often ends with none.
    static BattlePassEndGameUI* Peek() { return Instance.get(); }

    // Places a panel in the current scene and returns it.
    static BattlePassEndGameUI* Show();

    void Awake() override;
    void Start() override;
};
