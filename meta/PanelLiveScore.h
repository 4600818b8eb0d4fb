#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "foundation/PlayerRecord.h"

namespace engine {
class CanvasGroup;
class Transform;
}  // namespace engine
class PlayerLiveScore;

// A home panel with the standings of the running event (the tournament when both run), one row per
// competitor, highest level first. A snapshot taken when the home screen starts.
class PanelLiveScore : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> cgPanel;
    std::vector<engine::Ref<PlayerLiveScore>> playerLiveScores;
    std::vector<PlayerRecord> playerRecords;

    void Start() override;
    static PanelLiveScore* Create(engine::Transform* parent);
};
