#include "meta/PopupSpinRewards.h"

PopupSpinRewards* PopupSpinRewards::Create(engine::Transform* parent) {
    return Build<PopupSpinRewards>(parent, "PopupSpinRewards", "spin_rewards_title", "spin_rewards_body", "gift");
}
