#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/PlayerRecord.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

// One competitor's row of the live-score panel: avatar, country (or "YOU") and progress to the goal.
class PlayerLiveScore : public engine::Component {
public:
    engine::Ref<engine::Image> imgAvatarPlayer;
    engine::Ref<engine::Text> txtPlayerCountryCode;
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::Image> imgFill;
    engine::Color playTextColor = engine::Color(1.0f, 0.76f, 0.18f, 1);
    bool isRace = true;  // the event whose list the panel shows

    void Init(const PlayerRecord& change);
    static PlayerLiveScore* Create(engine::Transform* parent, int index, engine::Vector2 pos);
};
