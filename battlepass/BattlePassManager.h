#pragma once

#include "engine/core/Component.h"

// The battle-pass manager; for now only the per-user switch that the foundation's records feed.
class BattlePassManager : public engine::Component {
public:
    static inline engine::Ref<BattlePassManager> Instance;

    void Awake() override;
    // The remote switch is read, its status is 1 and the save record's level + 1 reaches its levelRequest.
    bool BattlePassConfigEnable() const;
};
