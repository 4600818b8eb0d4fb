#pragma once

#include "engine/core/Component.h"
#include "foundation/RewardTypes.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

// One reward line of a treasure card: the reward's icon and its quantity.
class RewardUnitShow : public engine::Component {
public:
    engine::Ref<engine::Text> imgRW;
    engine::Ref<engine::Text> txtRWCount;

    static RewardUnitShow* Create(engine::Transform* parent, float y);
    void Init(const RewardUnit& data);
};
