#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
struct DailyCardData;

// One day of the daily reward: currencies and, in the first cycle, a screw skin or a background.
class DailyRewardCard : public engine::Component {
public:
    int ticketQuantity = 0;
    int silverTicketQuantity = 0;
    int goldenScrewQuantity = 0;
    int screwID = 0;
    int backgroundID = 0;
    engine::Ref<engine::GameObject> claimedGO;
    engine::Ref<engine::GameObject> outlineGO;

    static DailyRewardCard* Create(engine::Transform* parent, int day, const DailyCardData& data);

    void Claim();
    void Claimed();
    void CanClaim();
    // The doubled claim; nothing calls it.
    void ClaimExtra();
};
