#pragma once

#include <vector>

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

// The daily login reward (its claims belong to the daily-reward subsystem).
class PopupDaily : public HomeLeastPopup {
public:
    bool checkAfterClose = false;
    std::vector<engine::Ref<engine::Image>> dayCards;
    // Marks the card that the next claim gives.
    void OnEnable() override;
    void Close() override;
    static PopupDaily* Create(engine::Transform* parent);
};
