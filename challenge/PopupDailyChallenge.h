#pragma once

#include <vector>

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

// The month calendar of the daily challenge.
class PopupDailyChallenge : public HomeLeastPopup {
public:
    // The month's milestone win counts, one per entry of allDailyChallengeRewardStatus.
    std::vector<int> allProgressTarget{3, 7, 14, 21, 28};
    void Close() override;
    static PopupDailyChallenge* Create(engine::Transform* parent);
};
